#!/usr/bin/env bash
# A settings lock that stays taken (here one of a process that still runs) does not hold
# up the quit: SIGTERM ends Quillion within seconds, and the lost position is said once.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"

write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "[WindowPos]" "X=40" "Y=40"
start_quillion
wait_window Quillion 10 >/dev/null || fail "no main window"
sleep 600 &
holder=$!
# QLockFile's own format: pid, program name, host; fresh, so never taken for stale.
printf '%s\nsleep\n%s\n' "$holder" "$(hostname)" >"$(config_file).lock"
kill -TERM "$QPID"
wait_exit "$QPID" 5
kill "$holder"
[ "$EXIT_CODE" = 0 ] || fail "SIGTERM with the lock taken: exit $EXIT_CODE"
[ "$(grep -c "lock file" quillion.out)" = 1 ] || fail "the lock is not said once: $(cat quillion.out)"
grep -q "Quillion.conf.lock" quillion.out || fail "the lock file is not named: $(cat quillion.out)"
pass "a taken settings lock is said once and the quit goes on"

# Once it is gone, the position is saved again.
rm -f "$(config_file).lock"
start_quillion
win=$(wait_window Quillion 10) || fail "no main window"
xdotool windowmove --sync "$win" 200 150
kill -TERM "$QPID"
wait_exit "$QPID" 5
[ "$EXIT_CODE" = 0 ] || fail "SIGTERM: exit $EXIT_CODE"
[ "$(ini_value WindowPos X)" != 40 ] || fail "the position was not saved"
pass "without the lock the position is saved"
exit 0
