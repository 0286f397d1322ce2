#!/usr/bin/env bash
# The key for Select Region through the GlobalShortcuts portal, with a fake portal in place
# of xdg-desktop-portal: at start a session is created and the stored key bound as the
# preferred trigger; the portal's Activated signal opens the overlay. A portal that refuses
# the key, or none at all, gets the explanation in Keyboard Shortcut... with the command
# to bind in the desktop's settings, and nothing is stored.
source "$QUILLION_SOURCE_DIR/tests/wayland/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
command -v tesseract >/dev/null || fail "tesseract is missing (it reads the dialog)"
python3 -c 'from gi.repository import Gio' 2>/dev/null || fail "python3-gi is missing"

portal_log=$TEST_WORK/portal-calls.log
start_fake_portal() {
  python3 "$QUILLION_SOURCE_DIR/tests/wayland/fake_shortcuts_portal.py" "$portal_log" "$1" \
    >>"$TEST_WORK/logs/fake-portal.log" 2>&1 &
  FAKE_PID=$!
  LIB_PIDS+=("$FAKE_PID")
  local end=$((SECONDS + 10))
  until bus_name_owned org.freedesktop.portal.Desktop; do
    [ $SECONDS -gt $end ] && fail "the fake portal did not come up: $(cat "$TEST_WORK/logs/fake-portal.log")"
    sleep 0.05
  done
}
stop_fake_portal() {
  kill "$FAKE_PID" 2>/dev/null
  local end=$((SECONDS + 5))
  while bus_name_owned org.freedesktop.portal.Desktop; do
    [ $SECONDS -gt $end ] && fail "the fake portal still owns its name"
    sleep 0.05
  done
}
fake() {
  dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop \
    /org/freedesktop/portal/desktop "org.example.FakePortal.$1" "string:$2" >/dev/null
}
# wait_log <jq filter> [seconds]: waits until a logged call matches the filter.
wait_log() {
  local end=$((SECONDS + ${2:-10}))
  while [ $SECONDS -le $end ]; do
    [ -f "$portal_log" ] && jq -e -s "any(.[]; $1)" "$portal_log" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
# titled <title>: the con_id and geometry "id x y w h" of Quillion's window with that title.
titled() {
  pid_windows "$QPID" | awk -F'\t' -v t="$1" '$9 == t {print $1, $3, $4, $5, $6; exit}'
}
wait_titled() {
  local end=$((SECONDS + ${2:-10})) line
  while [ $SECONDS -le $end ]; do
    line=$(titled "$1")
    [ -n "$line" ] && { echo "$line"; return 0; }
    sleep 0.1
  done
  return 1
}
has_overlay() { pid_windows "$QPID" | awk -F'\t' '$7 == 1' | grep -q .; }
# read_window <id x y w h>: the window's text as the user sees it.
read_window() {
  local _id x y w h
  read -r _id x y w h <<<"$1"
  grim -g "$x,$y ${w}x$h" shot.png 2>/dev/null &&
    convert shot.png -resize 300% png:- | OMP_THREAD_LIMIT=1 tesseract stdin stdout 2>/dev/null | tr '\n' ' '
}
# open_shortcut_dialog: Keyboard Shortcut... from the context menu (a right click beside
# the button: a menu opened from the keyboard gets no popup grab here); sets DLG.
open_shortcut_dialog() {
  local id x y
  read -r id x y _ <<<"$(titled Quillion)"
  [ -n "$id" ] || fail "no dialog to open the menu on"
  pointer_right_click $((x + 4)) $((y + 4)) || fail "could not right-click the dialog"
  sleep 0.5
  wtype -s 150 -k k || fail "could not press k"
  DLG=$(wait_titled "Keyboard Shortcut" 10) || fail "Keyboard Shortcut... opened no dialog"
  sleep 0.5
}
# explained <what>: the open shortcut dialog explains the desktop's own settings.
explained() {
  local text try
  for try in 1 2 3; do
    text=$(read_window "$DLG")
    grep -qi "own settings" <<<"$text" && grep -q -- "--region" <<<"$text" && return 0
    sleep 0.5
  done
  fail "$1: the dialog reads '$text'"
}
close_shortcut_dialog() {
  swaymsg "[con_id=${DLG%% *}] focus" >/dev/null
  wtype -s 150 -k Escape
  local end=$((SECONDS + 5))
  while [ -n "$(titled "Keyboard Shortcut")" ]; do
    [ $SECONDS -gt $end ] && fail "the shortcut dialog did not close"
    sleep 0.1
  done
}

stop_portal
start_fake_portal accept
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "Shortcut=Meta+Shift+T"
start_quillion
wait_titled Quillion 15 >/dev/null || fail "no dialog"
wait_log '.call == "CreateSession"' || fail "no session was created: $(cat "$portal_log" 2>/dev/null)"
wait_log '.call == "BindShortcuts" and .shortcuts[0][0] == "select-region" and
  .shortcuts[0][1].preferred_trigger == "SHIFT+LOGO+t"' ||
  fail "the stored key was not bound: $(cat "$portal_log")"
pass "at start a session is created and the stored key bound as the preferred trigger"
# The portal answers the binding 50 ms after it logged it; a key press comes later.
sleep 1

fake Activate select-region || fail "the fake portal did not take Activate"
end=$((SECONDS + 15))
until has_overlay; do
  [ $SECONDS -gt $end ] && fail "Activated opened no overlay: $(pid_windows "$QPID" | tr '\t\n' ' ;')"
  sleep 0.1
done
sleep 0.5
overlay=$(pid_windows "$QPID" | awk -F'\t' '$7 == 1 {print $1; exit}')
swaymsg "[con_id=$overlay] focus" >/dev/null
wtype -s 150 -k Escape
end=$((SECONDS + 10))
while has_overlay; do
  [ $SECONDS -gt $end ] && fail "Esc did not end the overlay"
  sleep 0.1
done
pass "the portal's Activated signal opens the overlay"

# Refused: the explanation, and the stored key stays.
fake SetMode refuse
sleep 1
open_shortcut_dialog
swaymsg "[con_id=${DLG%% *}] focus" >/dev/null
wtype -s 150 -M ctrl -M alt -k m -m alt -m ctrl || fail "could not press Ctrl+Alt+M"
wait_log '.call == "BindShortcuts" and .mode == "refuse" and
  .shortcuts[0][1].preferred_trigger == "CTRL+ALT+m"' || fail "Ctrl+Alt+M was not asked for"
sleep 0.5
[ -n "$(titled "Keyboard Shortcut")" ] || fail "refused: the dialog closed"
explained "refused"
[ "$(ini_value Settings Shortcut)" = "Meta+Shift+T" ] ||
  fail "refused: Shortcut is '$(ini_value Settings Shortcut)'"
close_shortcut_dialog
pass "a refused key gets the explanation and is not stored"

# No portal: the explanation at once.
stop_fake_portal
open_shortcut_dialog
explained "no portal"
close_shortcut_dialog
[ "$(ini_value Settings Shortcut)" = "Meta+Shift+T" ] ||
  fail "no portal: Shortcut is '$(ini_value Settings Shortcut)'"
pass "without the portal the dialog explains the desktop's own settings"
