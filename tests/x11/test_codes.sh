#!/usr/bin/env bash
# A QR code dragged over on the screen: its content comes first on the clipboard, the text
# beside it after; the hint says that a code was read.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
command -v qrencode >/dev/null || fail "qrencode is missing"

url="https://example.org/quillion?code=42"
words="Scan this code to open the page"

qrencode -s 4 -m 2 -o qr.png "$url" || fail "qrencode failed"
convert -size 420x60 xc:white -font DejaVu-Sans -pointsize 20 -fill black -annotate +10+38 "$words" text.png
convert qr.png text.png -background white -gravity center +append -bordercolor white -border 20 sample.png
display -borderwidth 0 -geometry +150+200 -title sample sample.png &
sample=$(wait_window sample 10) || fail "the picture did not show"
read -r sx sy sw sh < <(window_geometry "$sample")

write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "[WindowPos]" "X=40" "Y=40"
start_quillion
wait_window Quillion 10 >/dev/null || fail "no main window"
sleep 0.5
printf 'before' | xclip -selection clipboard -i
timeout 10 "$QUILLION_BIN" --region || fail "--region failed"
sleep 1.2
xdotool mousemove $((sx + 5)) $((sy + 5)) mousedown 1
sleep 0.1
xdotool mousemove $((sx + sw / 2)) $((sy + sh / 2))
sleep 0.1
xdotool mousemove $((sx + sw - 5)) $((sy + sh - 5)) mouseup 1
end=$((SECONDS + 30))
while [ "$(clipboard_text | head -n1)" != "$url" ] && [ $SECONDS -le $end ]; do sleep 0.2; done
[ "$(clipboard_text | head -n1)" = "$url" ] || fail "clipboard: '$(clipboard_text)'"
clipboard_text | tail -n +2 | grep -qF "$words" || fail "the text beside the code is missing: '$(clipboard_text)'"
[ "$(clipboard_text | grep -c .)" = 2 ] || fail "more than the code and the text: '$(clipboard_text)'"
wait_window "The QR code's content has been copied.*" 5 >/dev/null || fail "no hint about the code"
pass "a dragged QR code gives its content first, then the text"
kill "$QPID"
wait "$QPID" 2>/dev/null
kill %1 2>/dev/null
exit 0
