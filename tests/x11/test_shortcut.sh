#!/usr/bin/env bash
# The key for Select Region that Quillion binds itself: a key stored in the settings is
# grabbed at start and opens the overlay from anywhere, also with NumLock and Caps Lock on;
# in Keyboard Shortcut..., a key another client holds is reported and not stored, a free
# one is stored and grabbed in place of the old one, and Backspace removes the shortcut.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
trap stop_helpers EXIT
[ -x "${QUILLION_HOLD_KEY:-}" ] || fail "QUILLION_HOLD_KEY is not set to the hold_key helper"

visible_windows() { xdotool search --onlyvisible --pid "$QPID" 2>/dev/null; }
wait_overlay() {
  local area end=$((SECONDS + ${1:-10}))
  area=$(work_area)
  while [ $SECONDS -le $end ]; do
    for id in $(visible_windows); do
      [ "$(window_geometry "$id")" = "$area" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# press_shortcut <keys> <what>: presses the keys with the focus elsewhere (on the root
# window's side: the sample window), expects the overlay and ends it with Esc.
press_shortcut() {
  xdotool windowactivate --sync "$sample" 2>/dev/null
  sleep 0.3
  xdotool key "$1"
  wait_overlay >/dev/null || fail "$2: $1 opened no overlay"
  sleep 0.3
  xdotool key Escape
  xdotool keyup Escape
  wait_window Quillion 5 >/dev/null || fail "$2: the dialog did not come back"
  sleep 0.5
}
# open_shortcut_dialog: Keyboard Shortcut... from the context menu; sets dlg.
open_shortcut_dialog() {
  xdotool windowactivate --sync "$win" || fail "could not activate the dialog"
  sleep 0.3
  xdotool key shift+F10
  sleep 0.5
  xdotool key k
  dlg=$(wait_window "Keyboard Shortcut" 10) || fail "Keyboard Shortcut... opened no dialog"
  sleep 0.5
}
modifier_state() { "$QUILLION_HOLD_KEY" --state; }

display -borderwidth 0 -geometry 300x100+200+300 -title sample xc:white &
HELPER_PIDS+=($!)
sample=$(wait_window sample 10) || fail "the sample window did not show"

write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "Shortcut=Ctrl+Alt+K" \
  "[WindowPos]" "X=40" "Y=40"
start_quillion
HELPER_PIDS+=("$QPID")
win=$(wait_window Quillion 10) || fail "no main window"
sleep 0.5

press_shortcut ctrl+alt+k "stored key"
pass "a key stored in the settings is grabbed and opens the overlay"

xdotool key Num_Lock
sleep 0.2
[ $(($(modifier_state) & 16)) -ne 0 ] || fail "NumLock did not go on (state $(modifier_state))"
press_shortcut ctrl+alt+k "NumLock on"
xdotool key Caps_Lock
sleep 0.2
[ $(($(modifier_state) & 2)) -ne 0 ] || fail "Caps Lock did not go on (state $(modifier_state))"
press_shortcut ctrl+alt+k "NumLock and Caps Lock on"
xdotool key Caps_Lock Num_Lock
sleep 0.2
[ $(($(modifier_state) & 18)) -eq 0 ] || fail "the locks did not go off (state $(modifier_state))"
pass "the key works with NumLock and Caps Lock on"

# A key another client holds: said in the dialog, not stored; the old key stays.
"$QUILLION_HOLD_KEY" Ctrl+Alt+J >hold.out 2>&1 &
HELPER_PIDS+=($!)
end=$((SECONDS + 5))
until grep -q held hold.out; do
  [ $SECONDS -gt $end ] && fail "hold_key did not grab its key: $(cat hold.out)"
  sleep 0.05
done
open_shortcut_dialog
xdotool key ctrl+alt+j
sleep 1
wait_window "Keyboard Shortcut" 1 >/dev/null || fail "held key: the dialog closed"
read_window_text "$dlg" | tr '\n' ' ' | grep -qi "another program" ||
  fail "held key: the dialog reads '$(read_window_text "$dlg" | tr '\n' ' ')'"
[ "$(ini_value Settings Shortcut)" = "Ctrl+Alt+K" ] ||
  fail "held key: Shortcut is '$(ini_value Settings Shortcut)'"
pass "a key held by another client is reported in the dialog and not stored"

# A free key: stored, and grabbed in place of the old one.
xdotool key ctrl+alt+m
end=$((SECONDS + 5))
while wait_window "Keyboard Shortcut" 0 >/dev/null; do
  [ $SECONDS -gt $end ] && fail "free key: the dialog stayed open"
  sleep 0.1
done
[ "$(ini_value Settings Shortcut)" = "Ctrl+Alt+M" ] ||
  fail "free key: Shortcut is '$(ini_value Settings Shortcut)'"
wait_window Quillion 5 >/dev/null || fail "free key: no dialog"
press_shortcut ctrl+alt+m "new key"
xdotool windowactivate --sync "$sample" 2>/dev/null
xdotool key ctrl+alt+k
wait_overlay 2 >/dev/null && fail "the old key still opens the overlay"
pass "a free key is stored and grabbed in place of the old one"

# Backspace removes the shortcut.
open_shortcut_dialog
xdotool key BackSpace
sleep 1
wait_window "Keyboard Shortcut" 0 >/dev/null && fail "Backspace: the dialog stayed open"
[ -z "$(ini_value Settings Shortcut)" ] || fail "Backspace: Shortcut is '$(ini_value Settings Shortcut)'"
xdotool windowactivate --sync "$sample" 2>/dev/null
xdotool key ctrl+alt+m
wait_overlay 2 >/dev/null && fail "a removed key still opens the overlay"
pass "Backspace removes the shortcut"

# Esc cancels and leaves the key as it was.
open_shortcut_dialog
xdotool key Escape
xdotool keyup Escape
sleep 0.5
wait_window "Keyboard Shortcut" 0 >/dev/null && fail "Esc: the dialog stayed open"
kill -0 "$QPID" 2>/dev/null || fail "Esc in the shortcut dialog ended Quillion"
pass "Esc cancels the shortcut dialog"
