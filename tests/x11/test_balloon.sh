#!/usr/bin/env bash
# The welcome hint shows under the split button right after start and goes after 6 s.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"

hint="Press the select button"
start_quillion
win=$(wait_window Quillion 3) || fail "no window"
tip=$(wait_window "${hint}.*" 2) || fail "no welcome hint within 2 s of the window"
shown=$SECONDS
sleep 0.3
read -r wx wy ww wh < <(window_geometry "$win")
read -r tx ty tw th < <(window_geometry "$tip")
# The stem touches the button's bottom edge: the balloon starts inside the dialog's lower
# half (the button's bottom) and reaches below the dialog.
[ "$ty" -gt $((wy + wh / 2)) ] && [ "$ty" -le $((wy + wh)) ] || fail "hint top $ty, window $wy+$wh"
[ "$tx" -lt $((wx + ww)) ] && [ $((tx + tw)) -gt "$wx" ] || fail "hint x $tx..$((tx + tw)), window $wx..$((wx + ww))"
import -window root "$TEST_WORK/welcome.png"
[ -n "${QUILLION_SCREENSHOT_DIR:-}" ] && cp "$TEST_WORK/welcome.png" "$QUILLION_SCREENSHOT_DIR/welcome-hint.png"
pass "welcome hint under the button"

# Gone 6 s after it showed, without any input.
while xdotool search --onlyvisible --name "${hint}" >/dev/null 2>&1; do
  [ $((SECONDS - shown)) -le 8 ] || fail "hint still visible after 8 s"
  sleep 0.2
done
[ $((SECONDS - shown)) -ge 5 ] || fail "hint went after $((SECONDS - shown)) s"
pass "hint gone after $((SECONDS - shown)) s"
xdotool windowactivate --sync "$win" key Escape
wait_exit "$QPID" 5; [ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
