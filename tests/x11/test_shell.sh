#!/usr/bin/env bash
# The program starts, shows its window, keeps its settings and ends cleanly.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"

# Without a display: one clear line, exit code 1, no core dump.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$QUILLION_BIN" 2>&1); code=$?
[ "$code" -eq 1 ] || fail "no display: exit code $code"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "no display: more than one line: $out"
grep -q "cannot connect to the X display" <<<"$out" || fail "no display: message was: $out"
out=$(DISPLAY=:97 "$QUILLION_BIN" 2>&1); code=$?
[ "$code" -eq 1 ] && grep -q 'cannot connect to the X display ":97"' <<<"$out" || fail "bad display: $code $out"
pass "no display"

# First start: the window appears within 2 s; Esc ends with 0 and stores the position.
start=$(date +%s%N)
start_quillion
win=$(wait_window Quillion 2) || fail "no window within 2 s"
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "window after ${elapsed} ms"
xdotool windowactivate --sync "$win" key Escape
wait_exit "$QPID" 5; code=$EXIT_CODE
[ "$code" = 0 ] || fail "Esc: exit code $code"
[ -n "$(ini_value WindowPos X)" ] && [ -n "$(ini_value WindowPos Y)" ] || fail "position not stored"
pass "start and Esc ($(ini_value WindowPos X), $(ini_value WindowPos Y))"

# A stored position is restored.
write_config "[Settings]" "ShowWelcome=0" "[WindowPos]" "X=100" "Y=100"
start_quillion
win=$(wait_window Quillion 3) || fail "no window"
sleep 0.5
read -r fx fy < <(frame_origin "$win")
[ "$fx" = 100 ] && [ "$fy" = 100 ] || fail "restored at $fx,$fy instead of 100,100"
# Alt+F4: the window manager asks the window to close, as its close box does.
xdotool windowactivate --sync "$win" key alt+F4
wait_exit "$QPID" 5; code=$EXIT_CODE
[ "$code" = 0 ] || fail "Alt+F4: exit code $code"
[ "$(ini_value WindowPos X)" = 100 ] && [ "$(ini_value WindowPos Y)" = 100 ] ||
  fail "closing saved $(ini_value WindowPos X),$(ini_value WindowPos Y)"
pass "position restored"

# A position off every screen comes back wholly inside the work area.
write_config "[Settings]" "ShowWelcome=0" "[WindowPos]" "X=6000" "Y=5000"
start_quillion
win=$(wait_window Quillion 3) || fail "no window"
sleep 1
read -r ax ay aw ah < <(work_area)
read -r fx fy < <(frame_origin "$win")
read -r _ _ w h < <(window_geometry "$win")
read -r left right top bottom < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
fw=$((w + left + right)); fh=$((h + top + bottom))
[ "$fx" -ge "$ax" ] && [ "$fy" -ge "$ay" ] && [ $((fx + fw)) -le $((ax + aw)) ] && [ $((fy + fh)) -le $((ay + ah)) ] ||
  fail "frame $fx,$fy ${fw}x$fh outside work area $ax,$ay ${aw}x$ah"
pass "off-screen position fitted ($fx,$fy)"

# The two context-menu entries write their settings at once.
xdotool windowactivate --sync "$win"
xdotool key shift+F10; sleep 0.5; xdotool key w; sleep 0.5
[ "$(ini_value Settings ShowWelcome)" = 1 ] || fail "welcome toggle wrote '$(ini_value Settings ShowWelcome)'"
xdotool key shift+F10; sleep 0.5; xdotool key s; sleep 0.5
[ "$(ini_value Settings ShowDialog)" = 1 ] || fail "dialog toggle wrote '$(ini_value Settings ShowDialog)'"
xdotool key shift+F10; sleep 0.5; xdotool key s; sleep 0.5
[ "$(ini_value Settings ShowDialog)" = 0 ] || fail "second dialog toggle wrote '$(ini_value Settings ShowDialog)'"
kill -0 "$QPID" || fail "toggling ended the program"
pass "toggles written at once"
xdotool windowactivate --sync "$win" key Escape
wait_exit "$QPID" 5

# Texts follow the interface language: German for de_AT, English for fr_FR.
write_config "[Settings]" "ShowWelcome=0"
for case in "de_AT.UTF-8 Bereich" "fr_FR.UTF-8 Select"; do
  set -- $case
  start_quillion LANG="$1" LC_ALL= LANGUAGE=
  win=$(wait_window Quillion 3) || fail "no window for $1"
  sleep 0.5
  text=$(read_window_text "$win")
  grep -q "$2" <<<"$text" || fail "$1: expected '$2' on the button, read: $text"
  xdotool windowactivate --sync "$win" key Escape
  wait_exit "$QPID" 5
done
pass "languages"

# Missing language data: message 107, then exit code 1 (the start failed).
mkdir -p "$TEST_WORK/empty-tessdata"
start_quillion TESSDATA_PREFIX="$TEST_WORK/empty-tessdata"
box=$(wait_window Quillion 5) || fail "no message box"
sleep 0.5
text=$(read_window_text "$box")
grep -q "tesseract-ocr-eng" <<<"$text" || fail "message box read: $text"
# The message is all there is: the main dialog stays away while the engine cannot start.
others=$(xdotool search --onlyvisible --pid "$QPID" 2>/dev/null | grep -vx "$box")
[ -z "$others" ] || fail "windows besides the message box: $(for w in $others; do xdotool getwindowname "$w"; done | paste -sd,)"
xdotool windowactivate --sync "$box" key Return
wait_exit "$QPID" 5; code=$EXIT_CODE
[ "$code" = 1 ] || fail "missing language data: exit code $code"
pass "missing language data"
