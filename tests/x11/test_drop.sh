#!/usr/bin/env bash
# A picture dropped on Quillion's window is read as a clipboard picture is: a picture file
# dragged from another program, and a picture's own data with a web address beside it, as a
# browser drags an image. The text goes to the clipboard with the hint; a file that is no
# picture gets a message.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
source_bin="$QUILLION_BUILD_DIR/tests/x11/quillion_drag_source"
[ -x "$source_bin" ] || fail "no drag source program at $source_bin"

convert -size 640x60 xc:white -font DejaVu-Sans -pointsize 24 -fill black \
  -annotate +10+40 "Dropped files are read too" file.png || fail "could not render file.png"
convert -size 640x60 xc:white -font DejaVu-Sans -pointsize 24 -fill black \
  -annotate +10+40 "Pictures from a browser" web.png || fail "could not render web.png"
echo "no picture in here" >notes.txt

write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "[WindowPos]" "X=40" "Y=40"
start_quillion
win=$(wait_window Quillion 10) || fail "no main window"
sleep 0.5
read -r qx qy qw qh < <(window_geometry "$win")

# drag <mode> <path>: from the drag source's window onto Quillion's.
drag() {
  "$source_bin" "$1" "$2" >drag.out 2>&1 &
  local source_pid=$! source_win sx sy sw sh
  source_win=$(wait_window dragsource 10) || fail "the drag source did not show"
  xdotool windowmove --sync "$source_win" 500 300
  sleep 0.3
  read -r sx sy sw sh < <(window_geometry "$source_win")
  xdotool mousemove $((sx + sw / 2)) $((sy + sh / 2)) mousedown 1
  sleep 0.2
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((sx + sw / 2 + (qx + qw / 2 - sx - sw / 2) * step / 8)) \
      $((sy + sh / 2 + (qy + qh / 2 - sy - sh / 2) * step / 8))
    sleep 0.1
  done
  sleep 0.3
  xdotool mouseup 1
  local end=$((SECONDS + 10))
  while ! grep -q "dropped:" drag.out && [ $SECONDS -le $end ]; do sleep 0.1; done
  grep -q "dropped: 1" drag.out || fail "the drop of $2 was not taken: $(cat drag.out)"
  # The source serves the dropped data after its drag has ended: it stays until the next.
  SOURCE_PID=$source_pid
}
# end_source: the drag source goes once the drop has been read.
end_source() {
  kill "$SOURCE_PID" 2>/dev/null
  wait "$SOURCE_PID" 2>/dev/null
}

offer_text "before"
drag --file "$TEST_WORK/file.png"
wait_clipboard_line "Dropped files are read too" 30 || fail "a dropped file gave '$(clipboard_text)'"
end_source
wait_window "The text has been copied.*" 5 >/dev/null || fail "no hint after the drop"
pass "a picture file dropped on the window is read to the clipboard, with the hint"

drag --image "$TEST_WORK/web.png"
wait_clipboard_line "Pictures from a browser" 30 || fail "a dropped picture gave '$(clipboard_text)'"
end_source
pass "a picture's data dropped as a browser drags it is read"

offer_text "kept"
# The hint of the last drop goes first, so that the next window of Quillion is the message.
end=$((SECONDS + 10))
while xdotool search --onlyvisible --name "The text has been copied.*" >/dev/null 2>&1; do
  [ $SECONDS -le $end ] || fail "the hint stayed"
  sleep 0.2
done
drag --file "$TEST_WORK/notes.txt"
box=$(wait_other_window "$QPID" "$win" 10) || fail "no message for a file that is no picture"
shown=$(read_window_text "$box" | tr '\n' ' ')
grep -qi "neither a picture" <<<"$shown" || fail "the message does not say why: $shown"
xdotool windowactivate --sync "$box" key Return
xdotool keyup Return
end_source
[ "$(clipboard_text)" = "kept" ] || fail "a file that is no picture changed the clipboard"
pass "a dropped file that is no picture gets a message and leaves the clipboard"
kill "$QPID"
wait "$QPID" 2>/dev/null
exit 0
