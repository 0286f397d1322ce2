#!/usr/bin/env bash
# Each source ends with the text it shows on the clipboard: a region dragged over a window
# of known text, the foreground window, a picture on the clipboard. Esc during a selection
# brings the dialog back and leaves the clipboard alone.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
command -v display >/dev/null || fail "ImageMagick's display is missing"

expected="The quick brown fox jumps over the lazy dog"

# choose_source <key>: opens the split button's menu from the keyboard and picks an entry.
choose_source() {
  xdotool windowactivate --sync "$win" || fail "could not activate the dialog"
  sleep 0.3
  xdotool key --clearmodifiers Down
  sleep 0.5
  xdotool key --clearmodifiers "$1"
}

# wait_overlay: prints the id of Quillion's window over the whole work area.
wait_overlay() {
  local area end=$((SECONDS + 10))
  area=$(work_area)
  while [ $SECONDS -le $end ]; do
    for id in $(xdotool search --onlyvisible --pid "$QPID" 2>/dev/null); do
      [ "$(window_geometry "$id")" = "$area" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

convert -size 640x60 xc:white -font DejaVu-Sans -pointsize 24 -fill black \
  -annotate +10+40 "$expected" text.png || fail "could not render the text"
display -borderwidth 0 -geometry +200+300 -title sample text.png &
sample=$(wait_window sample 10) || fail "the text window did not show"
read -r tx ty < <(xwininfo -id "$sample" |
  awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}END{print x, y}')

write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "[WindowPos]" "X=40" "Y=40"
start_quillion
win=$(wait_window Quillion 10) || fail "no main window"
sleep 0.5

# A dragged region.
offer_text "before region"
choose_source s
wait_overlay >/dev/null || fail "no overlay over the work area"
sleep 0.3
xdotool mousemove $((tx + 2)) $((ty + 2)) mousedown 1
sleep 0.1
xdotool mousemove $((tx + 300)) $((ty + 30))
sleep 0.1
xdotool mousemove $((tx + 636)) $((ty + 57)) mouseup 1
wait_clipboard_line "$expected" || fail "region: clipboard holds '$(clipboard_text)'"
wait_window Quillion 5 >/dev/null || fail "region: the dialog did not come back"
pass "a dragged region puts its text on the clipboard"

# Esc during a selection.
offer_text "left alone"
choose_source s
wait_overlay >/dev/null || fail "no overlay for Esc"
sleep 0.3
xdotool mousemove $((tx + 2)) $((ty + 2)) mousedown 1 mousemove $((tx + 400)) $((ty + 50))
xdotool key Escape
xdotool mouseup 1
wait_window Quillion 5 >/dev/null || fail "Esc: the dialog did not come back"
sleep 1
[ -z "$(xdotool search --onlyvisible --pid "$QPID" 2>/dev/null | grep -vx "$win")" ] ||
  fail "Esc: the overlay is still there"
[ "$(clipboard_text)" = "left alone" ] || fail "Esc: clipboard changed to '$(clipboard_text)'"
pass "Esc brings the dialog back and leaves the clipboard alone"

# The foreground window: the dialog hides, the text window is active again.
offer_text "before foreground"
choose_source f
sleep 0.2
xdotool windowactivate "$sample" 2>/dev/null
wait_clipboard_line "$expected" || fail "foreground: clipboard holds '$(clipboard_text)'"
pass "the foreground window puts its text on the clipboard"

# A picture on the clipboard.
xclip -selection clipboard -t image/png -i text.png || fail "could not offer the picture"
choose_source c
wait_clipboard_line "$expected" || fail "clipboard picture: clipboard holds '$(clipboard_text)'"
pass "a picture on the clipboard puts its text on the clipboard"

# A picture without text: nothing is delivered and the picture stays on the clipboard.
convert -size 300x120 xc:white blank.png || fail "could not make a blank picture"
xclip -selection clipboard -t image/png -i blank.png || fail "could not offer the blank picture"
choose_source c
sleep 3
timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx "image/png" ||
  fail "the picture without text was taken off the clipboard"
pass "a picture without text stays on the clipboard"

kill "$QPID" 2>/dev/null
wait "$QPID" 2>/dev/null
exit 0
