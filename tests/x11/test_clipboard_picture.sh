#!/usr/bin/env bash
# A picture on the clipboard beyond the size Quillion reads is answered with a message, not
# ignored; the picture stays on the clipboard.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"

convert -size 9000x6000 xc:white -font DejaVu-Sans -pointsize 60 -fill black \
  -annotate +100+200 "Far too large" huge.png || fail "could not make the picture"
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "[WindowPos]" "X=40" "Y=40"
start_quillion
win=$(wait_window Quillion 10) || fail "no main window"
xclip -selection clipboard -t image/png -i huge.png || fail "could not offer the picture"
timeout 60 "$QUILLION_BIN" --clipboard --print >print.out 2>&1 &
printer=$!
box=$(wait_other_window "$QPID" "$win") || fail "no message about the picture's size"
read_window_text "$box" | tr '\n' ' ' | grep -qi "too large" || fail "the message does not say the picture is too large"
xdotool windowactivate --sync "$box" key Return
xdotool keyup Return
wait_exit "$printer" 20
[ "$EXIT_CODE" = 1 ] || fail "--print ended with $EXIT_CODE"
timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx "image/png" ||
  fail "the picture left the clipboard"
pass "a picture above the limit gets a message and stays on the clipboard"
kill "$QPID"
wait "$QPID" 2>/dev/null
exit 0
