#!/usr/bin/env bash
# The measurement of run.sh, on the display that tests/x11/with-display.sh made for it.
set -u
mkdir -p "$XDG_CONFIG_HOME/Brantwick"
trap 'kill ${qpid:-} ${cpid:-} 2>/dev/null' EXIT

fail() { echo "$*" >&2; exit 1; }
# stamp: NOW in milliseconds, without starting a process.
stamp() { local t=${EPOCHREALTIME//[!0-9]/}; NOW=$((t / 1000)); }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : int((a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }

read -r ax ay aw ah _ < <(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ',')
[ -n "${ah:-}" ] || fail "the window manager gives no work area"
# Quillion's windows on the screen: openbox puts each shown window into a frame (two levels
# below the root window in the tree) and hands a hidden one back to the root window.
framed='^ {8,}0x[0-9a-f]+ "[^"]*": \("[^"]*" "Quillion"\)  '
overlay="$framed${aw}x${ah}\\+-?[0-9]+\\+-?[0-9]+  \\+$ax\\+$ay\$"
tree() { xwininfo -root -tree 2>/dev/null; }
overlay_shown() { tree | grep -qE "$overlay"; }
dialog_only() {
  local t
  t=$(tree)
  ! grep -qE "$overlay" <<<"$t" && grep -qE "$framed" <<<"$t"
}
nothing_shown() { ! tree | grep -qE "$framed"; }
# wait_for <condition> [seconds]
wait_for() {
  local end=$((SECONDS + ${2:-5}))
  while [ $SECONDS -le $end ]; do
    "$1" && return 0
    sleep 0.05
  done
  return 1
}
# ended <pid>: true once the process has ended (a zombie counts; nobody has waited yet).
ended() {
  local state=Z
  [ -r "/proc/$1/stat" ] && read -r _ _ state _ <"/proc/$1/stat" 2>/dev/null
  [ "$state" = Z ]
}
# wait_overlay [pid]: sets ELAPSED, the milliseconds from START until the overlay was seen,
# and HANDED, those until the process ended (when it did before).
wait_overlay() {
  local end=$((SECONDS + 20))
  HANDED=
  while [ $SECONDS -le $end ]; do
    if [ -n "${1:-}" ] && [ -z "$HANDED" ] && ended "$1"; then
      stamp
      HANDED=$((NOW - START))
    fi
    if overlay_shown; then
      stamp
      ELAPSED=$((NOW - START))
      return 0
    fi
    sleep 0.01
  done
  return 1
}
# close_overlay: Esc, then the dialog is back alone.
close_overlay() {
  sleep 0.3
  xdotool keydown Escape
  xdotool keyup Escape
  wait_for dialog_only 10
}

# The key Quillion binds itself (Keyboard Shortcut...), for the third series.
printf '[Settings]\nShowDialog=0\nShowWelcome=0\nShortcut=Ctrl+Alt+K\n[WindowPos]\nX=40\nY=40\n' >"$XDG_CONFIG_HOME/Brantwick/Quillion.conf"
: >"$TEST_WORK/warm.ms"
: >"$TEST_WORK/cold.ms"
: >"$TEST_WORK/handed.ms"
: >"$TEST_WORK/key.ms"
# Round 0 is not counted: it fills the caches (fonts, the language model) once.
for run in $(seq 0 "$RUNS"); do
  wait_for nothing_shown 10 || fail "round $run: a window of Quillion is still there"
  sleep 0.5
  stamp
  START=$NOW
  "$QUILLION_BIN" --region >>"$TEST_WORK/quillion.out" 2>&1 &
  qpid=$!
  wait_overlay || fail "round $run: no overlay after a cold start"
  cold=$ELAPSED
  close_overlay || fail "round $run: the dialog did not come back after Esc"
  sleep 0.5

  stamp
  START=$NOW
  "$QUILLION_BIN" --region >>"$TEST_WORK/client.out" 2>&1 &
  cpid=$!
  wait_overlay "$cpid" || fail "round $run: no overlay from the running Quillion"
  warm=$ELAPSED
  handed=${HANDED:-$warm}
  wait "$cpid"
  rc=$?
  [ $rc -eq 0 ] || fail "round $run: the second quillion --region ended with $rc: $(cat "$TEST_WORK/client.out")"
  close_overlay || fail "round $run: the dialog did not come back after the second Esc"
  sleep 0.5

  # The key itself, grabbed by the running Quillion: no process of Quillion's starts.
  stamp
  START=$NOW
  xdotool key ctrl+alt+k
  wait_overlay || fail "round $run: the key opened no overlay"
  key=$ELAPSED
  close_overlay || fail "round $run: the dialog did not come back after the key's Esc"

  kill "$qpid"
  wait "$qpid" 2>/dev/null
  qpid=
  if [ "$run" -gt 0 ]; then
    echo "$warm" >>"$TEST_WORK/warm.ms"
    echo "$cold" >>"$TEST_WORK/cold.ms"
    echo "$handed" >>"$TEST_WORK/handed.ms"
    echo "$key" >>"$TEST_WORK/key.ms"
  fi
done

# report <label> <name>: the values of one series in the order taken, median, min and max.
report() {
  local file="$TEST_WORK/$2.ms"
  printf '%-28s ms: %smedian %s (min %s, max %s)\n' "$1" "$(tr '\n' ' ' <"$file")" \
    "$(median <"$file")" "$(sort -n "$file" | head -n1)" "$(sort -n "$file" | tail -n1)"
}
echo "runs: $RUNS, screen ${aw}x${ah}, start of quillion --region -> overlay shown"
report "warm (Quillion running)" warm
report "cold (no Quillion running)" cold
report "warm: second process ended" handed
report "key bound by Quillion" key
awk -v w="$(median <"$TEST_WORK/warm.ms")" -v c="$(median <"$TEST_WORK/cold.ms")" \
  'BEGIN {printf "ratio warm / cold: %.2f\n", w / c}'
awk -v k="$(median <"$TEST_WORK/key.ms")" -v w="$(median <"$TEST_WORK/warm.ms")" \
  'BEGIN {printf "ratio key / warm: %.2f\n", k / w}'
