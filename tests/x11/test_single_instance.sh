#!/usr/bin/env bash
# One instance per user and program file name: later starts hand over to the running one.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"

write_config "[Settings]" "ShowWelcome=0"

# main_windows: ids of the visible main dialogs (of any program file name).
main_windows() { xdotool search --onlyvisible --name '^Quillion$' 2>/dev/null; }
count_windows() { main_windows | wc -l; }

# wait_active <id> [seconds]: until the window manager reports the window as active.
wait_active() {
  local end=$((SECONDS + ${2:-3}))
  while [ $SECONDS -le $end ]; do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

# finish <pid> [seconds]: waits for a child of this shell and sets CODE to its exit code
# (a command substitution cannot wait for this shell's children).
finish() {
  local end=$((SECONDS + ${2:-5}))
  while kill -0 "$1" 2>/dev/null; do
    [ $SECONDS -gt $end ] && { CODE=timeout; return 1; }
    sleep 0.02
  done
  wait "$1"
  CODE=$?
}

# second_start [binary]: starts once more; fails unless it ends with 0. Sets MS to its run time.
second_start() {
  local bin=${1:-$QUILLION_BIN} start code
  start=$(date +%s%N)
  timeout -k 1 5 "$bin" >>"$TEST_WORK/second.out" 2>&1
  code=$?
  MS=$((($(date +%s%N) - start) / 1000000))
  [ "$code" = 0 ] || fail "second start: exit code $code (124: still running after 5 s)"
  echo "second start ended after $MS ms"
}

start_quillion
first=$QPID
win=$(wait_window Quillion 10) || fail "first start shows no window"
sleep 0.5

# Another window in front: the second start brings ours forward.
xmessage -name other -title other "another program" &
other_pid=$!
other=$(wait_window other 5) || fail "no other window"
# The time limit is 1 s; the best of three starts counts, so that a busy machine's
# scheduling alone does not fail the test.
best=999999
for attempt in 1 2 3; do
  xdotool windowactivate --sync "$other"
  wait_active "$other" || fail "the other window did not become active"
  second_start
  [ "$MS" -lt "$best" ] && best=$MS
  wait_active "$win" || fail "second start left $(xdotool getactivewindow) active instead of $win"
  [ "$best" -le 1000 ] && break
done
[ "$best" -le 1000 ] || fail "second start took $best ms at best"
[ "$(count_windows)" -eq 1 ] || fail "$(count_windows) windows after a second start"
kill -0 "$first" || fail "the first instance is gone"
pass "second start activates the running window"

# A minimised window is restored and activated.
xdotool windowminimize --sync "$win"
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN || fail "window not minimised"
second_start
wait_active "$win" || fail "minimised window not activated"
xwininfo -id "$win" | grep -q IsViewable || fail "minimised window not restored"
pass "second start restores a minimised window"

# With the About box open, both come back and the About box gets the focus.
xdotool windowactivate --sync "$win"
xdotool key shift+F10; sleep 0.5; xdotool key a
about=$(wait_window "About Quillion" 5) || fail "About box did not open"
xdotool windowminimize --sync "$win"
second_start
wait_active "$about" || fail "the About box was not activated"
for id in "$win" "$about"; do
  xwininfo -id "$id" | grep -q IsViewable || fail "window $id not restored"
done
xdotool key Escape
end=$((SECONDS + 5))
while xdotool search --onlyvisible --name '^About Quillion$' >/dev/null 2>&1; do
  [ $SECONDS -gt $end ] && fail "About box did not close"
  sleep 0.1
done
pass "second start brings the open About box forward"

# A copy under the same file name in another folder shares the guard.
mkdir -p "$TEST_WORK/elsewhere"
cp "$QUILLION_BIN" "$TEST_WORK/elsewhere/quillion"
second_start "$TEST_WORK/elsewhere/quillion"
[ "$(count_windows)" -eq 1 ] || fail "a same-name copy opened a window"
pass "same file name in another folder shares the guard"

# A copy under another file name has a guard of its own and runs beside it.
cp "$QUILLION_BIN" "$TEST_WORK/other-name"
"$TEST_WORK/other-name" >"$TEST_WORK/other-name.out" 2>&1 &
other_name=$!
end=$((SECONDS + 10))
while [ "$(count_windows)" -lt 2 ] && [ $SECONDS -le $end ]; do sleep 0.1; done
[ "$(count_windows)" -eq 2 ] || fail "the copy under another name shows no window of its own"
kill -0 "$other_name" || fail "the copy under another name ended"
kill "$other_name"; wait "$other_name" 2>/dev/null
pass "another file name runs beside it"

# A killed instance leaves nothing that stops the next start.
kill -9 "$first"; wait "$first" 2>/dev/null
end=$((SECONDS + 5))
while [ "$(count_windows)" -gt 0 ] && [ $SECONDS -le $end ]; do sleep 0.1; done
start_quillion
win=$(wait_window Quillion 10) || fail "no window after the first instance was killed"
kill -0 "$QPID" || fail "the new start ended"
kill -9 "$QPID"; wait "$QPID" 2>/dev/null
pass "start after kill -9 opens its window"

# Ten simultaneous starts leave exactly one window; all others end with 0.
end=$((SECONDS + 5))
while [ "$(count_windows)" -gt 0 ] && [ $SECONDS -le $end ]; do sleep 0.1; done
pids=()
for i in $(seq 1 10); do
  "$QUILLION_BIN" >"$TEST_WORK/many.$i.out" 2>&1 &
  pids+=($!)
done
wait_window Quillion 15 >/dev/null || fail "none of ten starts shows a window"
survivors=()
for pid in "${pids[@]}"; do
  if finish "$pid" 10; then
    [ "$CODE" = 0 ] || fail "a later start ended with $CODE"
  else
    survivors+=("$pid")
  fi
done
[ "${#survivors[@]}" -eq 1 ] || fail "${#survivors[@]} of ten starts kept running"
sleep 0.5
[ "$(count_windows)" -eq 1 ] || fail "$(count_windows) windows after ten starts"
kill "${survivors[0]}"; wait "${survivors[0]}" 2>/dev/null
kill "$other_pid" 2>/dev/null
pass "ten simultaneous starts leave one window"

# Something else in the lock's place is no running Quillion: it starts and says why.
end=$((SECONDS + 5))
while [ "$(count_windows)" -gt 0 ] && [ $SECONDS -le $end ]; do sleep 0.1; done
rm -f "$XDG_RUNTIME_DIR/Vob::CSingleInstance::quillion::Mutex"
mkdir "$XDG_RUNTIME_DIR/Vob::CSingleInstance::quillion::Mutex"
start_quillion
wait_window Quillion 10 >/dev/null || fail "a folder in the lock's place kept Quillion from starting"
grep -q "single-instance lock cannot be used" "$TEST_WORK/quillion.out" || fail "no word about the lock"
kill "$QPID"; wait "$QPID" 2>/dev/null
rmdir "$XDG_RUNTIME_DIR/Vob::CSingleInstance::quillion::Mutex"
pass "an unusable lock is reported and Quillion starts without it"
