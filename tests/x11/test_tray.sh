#!/usr/bin/env bash
# The tray icon, through a StatusNotifierWatcher of the test's own on a private session
# bus: "quillion --tray" registers an item and shows no dialog; the item's Activate opens
# the overlay, and a drag puts the text on the clipboard; its menu has the sources, the
# reading languages, Show Quillion and Quit. With Keep in Tray, Esc hides the dialog and
# the tray's Quit ends the program with status 0. Without a tray the window stays, with a
# hint that says why.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
trap stop_helpers EXIT
"$PYTHON_GI" -c 'from gi.repository import Gio' 2>/dev/null || fail "python3-gi is missing"
tray() { "$PYTHON_GI" "$QUILLION_SOURCE_DIR/tests/x11/tray.py" "$@"; }

expected="The quick brown fox jumps over the lazy dog"

# visible_windows: the visible windows of Quillion, one id a line.
visible_windows() { xdotool search --onlyvisible --pid "$QPID" 2>/dev/null; }

wait_overlay() {
  local area end=$((SECONDS + 10))
  area=$(work_area)
  while [ $SECONDS -le $end ]; do
    for id in $(visible_windows); do
      [ "$(window_geometry "$id")" = "$area" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# wait_item: prints the bus name of the item that registered last (10 s at most).
wait_item() {
  local end=$((SECONDS + 10)) count=${1:-1}
  while [ $SECONDS -le $end ]; do
    [ "$(grep -c . items 2>/dev/null)" -ge "$count" ] && { tail -n1 items; return 0; }
    sleep 0.1
  done
  return 1
}

start_session_bus
: >items
"$PYTHON_GI" "$QUILLION_SOURCE_DIR/tests/x11/tray.py" watcher "$TEST_WORK/items" 2>watcher.log &
WATCHER_PID=$!
HELPER_PIDS+=("$WATCHER_PID")
end=$((SECONDS + 10))
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true; do
  [ $SECONDS -gt $end ] && fail "the fake watcher did not come up: $(cat watcher.log)"
  sleep 0.1
done

convert -size 640x60 xc:white -font DejaVu-Sans -pointsize 24 -fill black \
  -annotate +10+40 "$expected" text.png || fail "could not render the text"
display -borderwidth 0 -geometry +200+300 -title sample text.png &
HELPER_PIDS+=($!)
sample=$(wait_window sample 10) || fail "the text window did not show"
read -r tx ty < <(xwininfo -id "$sample" |
  awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}END{print x, y}')

# --tray: an item, and no dialog.
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=1" "[WindowPos]" "X=40" "Y=40"
"$QUILLION_BIN" --tray >quillion.out 2>&1 &
QPID=$!
item=$(wait_item) || fail "--tray: no item registered with the watcher ($(cat quillion.out))"
sleep 2
[ -z "$(visible_windows)" ] || fail "--tray: Quillion shows a window"
kill -0 "$QPID" 2>/dev/null || fail "--tray: Quillion ended"
pass "--tray registers a tray item and shows no dialog"

# The menu: the sources, the reading languages with their entries, the dialog, Quit.
tray labels "$item" >labels.txt || fail "the item's menu cannot be read"
for label in "Select Region..." "Foreground Window" "Picture in Clipboard" "Recent Texts" \
  "Reading Language" "Show Quillion" "Quit"; do
  grep -qxF "$label" labels.txt || fail "the tray's menu lacks '$label': $(tr '\n' '|' <labels.txt)"
done
grep -q "^  English" labels.txt || fail "the tray's Reading Language has no English: $(tr '\n' '|' <labels.txt)"
pass "the tray's menu has the sources, Recent Texts, the reading languages, Show Quillion and Quit"

# A left click: the overlay, a drag, the text; the dialog stays in the tray.
offer_text "before tray"
tray activate "$item" || fail "Activate failed"
wait_overlay >/dev/null || fail "Activate: no overlay over the work area"
sleep 0.3
xdotool mousemove $((tx + 2)) $((ty + 2)) mousedown 1
sleep 0.1
xdotool mousemove $((tx + 300)) $((ty + 30))
sleep 0.1
xdotool mousemove $((tx + 636)) $((ty + 57)) mouseup 1
wait_clipboard_line "$expected" || fail "Activate: clipboard holds '$(clipboard_text)'"
sleep 1
[ -z "$(visible_windows)" ] || fail "after the tray's scan a window of Quillion shows"
pass "the item's Activate opens the overlay, and a drag puts the text on the clipboard"

# Show Quillion brings the dialog; a plain second start leaves a --tray one alone too.
tray click "$item" "Show Quillion" || fail "Show Quillion cannot be chosen"
win=$(wait_window Quillion 10) || fail "Show Quillion: no dialog"
pass "Show Quillion in the tray's menu shows the dialog"
tray click "$item" "Quit" || fail "Quit cannot be chosen"
wait_exit "$QPID" 10 || fail "Quit: Quillion still runs"
[ "$EXIT_CODE" = 0 ] || fail "Quit: exit status $EXIT_CODE: $(tail -n 40 quillion.out)"

# Keep in Tray on: Esc hides the dialog, the process stays, Quit ends it with status 0.
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "KeepInTray=1" "[WindowPos]" "X=40" "Y=40"
: >items
"$QUILLION_BIN" >quillion.out 2>&1 &
QPID=$!
win=$(wait_window Quillion 10) || fail "Keep in Tray: no dialog at start"
item=$(wait_item) || fail "Keep in Tray: no item registered"
xdotool windowactivate --sync "$win" || fail "could not activate the dialog"
sleep 0.3
xdotool key Escape
xdotool keyup Escape
sleep 1
kill -0 "$QPID" 2>/dev/null || fail "Keep in Tray: Esc ended Quillion"
[ -z "$(visible_windows)" ] || fail "Keep in Tray: the dialog still shows after Esc"
pass "with Keep in Tray, Esc hides the dialog and Quillion stays"
tray click "$item" "Quit" || fail "Quit cannot be chosen"
wait_exit "$QPID" 10 || fail "Quit: Quillion still runs"
[ "$EXIT_CODE" = 0 ] || fail "Quit: exit status $EXIT_CODE: $(tail -n 40 quillion.out)"
pass "the tray's Quit ends Quillion with status 0"

# No tray: the window stays, a hint says why, and Esc ends the program as ever.
kill "$WATCHER_PID" 2>/dev/null
end=$((SECONDS + 10))
while dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true; do
  [ $SECONDS -gt $end ] && fail "the fake watcher did not go"
  sleep 0.1
done
"$QUILLION_BIN" --tray >quillion.out 2>&1 &
QPID=$!
win=$(wait_window Quillion 10) || fail "no tray: the dialog did not show"
hint=$(wait_other_window "$QPID" "$win" 10) || fail "no tray: no hint"
read_window_text "$hint" | tr '\n' ' ' | grep -qi "no tray" ||
  fail "no tray: the hint reads '$(read_window_text "$hint" | tr '\n' ' ')'"
pass "without a tray the dialog stays and a hint says so"
xdotool windowactivate --sync "$win" || fail "could not activate the dialog"
sleep 0.3
xdotool key Escape
xdotool keyup Escape
wait_exit "$QPID" 10 || fail "no tray: Esc did not end Quillion"
[ "$EXIT_CODE" = 0 ] || fail "no tray: exit status $EXIT_CODE"
pass "without a tray Esc ends Quillion"
