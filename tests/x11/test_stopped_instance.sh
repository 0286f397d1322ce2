#!/usr/bin/env bash
# A running Quillion that was stopped (SIGSTOP) takes connections and never answers: a plain
# second start says so and ends with 1. A folder where the channel's socket belongs is
# named with its reason.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0"

channel="$XDG_RUNTIME_DIR/Vob::CSingleInstance::quillion::Channel"
mkdir -p "$channel"
start_quillion
wait_window Quillion 10 >/dev/null || fail "no main window"
grep -q "command channel is not available: $channel: Is a directory" quillion.out ||
  fail "the channel's failure has no reason: $(cat quillion.out)"
[ -d "$channel" ] || fail "the folder was touched"
pass "a folder in the channel's place is named with its reason"
kill "$QPID"
wait "$QPID" 2>/dev/null
rmdir "$channel"

start_quillion
wait_window Quillion 10 >/dev/null || fail "no main window"
kill -STOP "$QPID"
timeout 60 "$QUILLION_BIN" >second.out 2>&1
code=$?
kill -CONT "$QPID"
[ "$code" = 1 ] || fail "the second start ended with $code: $(cat second.out)"
grep -q "does not answer" second.out || fail "the second start said: '$(cat second.out)'"
pass "a plain start next to a stopped Quillion says it does not answer, exit 1"
kill "$QPID"
wait "$QPID" 2>/dev/null
exit 0
