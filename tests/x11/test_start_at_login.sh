#!/usr/bin/env bash
# Start at Login writes an XDG autostart entry that desktop-file-validate accepts and that
# starts Quillion into the tray; the entry's file is the setting: once removed by hand, the
# menu shows it off (choosing it then writes it again), and choosing it once more removes it.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing"
entry=$XDG_CONFIG_HOME/autostart/example.brantwick.Quillion.desktop

# choose_start_at_login: the context menu's Start at Login, from the keyboard.
choose_start_at_login() {
  xdotool windowactivate --sync "$win" || fail "could not activate the dialog"
  sleep 0.3
  xdotool key shift+F10
  sleep 0.5
  xdotool key g
  sleep 0.5
}

write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "[WindowPos]" "X=40" "Y=40"
start_quillion
win=$(wait_window Quillion 10) || fail "no main window"
sleep 0.5

[ -e "$entry" ] && fail "an autostart entry exists before any was asked for"
choose_start_at_login
[ -f "$entry" ] || fail "Start at Login wrote no $entry"
desktop-file-validate "$entry" >validate.txt 2>&1 || fail "the entry is not valid: $(cat validate.txt)"
grep -qx 'Exec=quillion --tray' "$entry" || fail "the entry runs '$(grep ^Exec= "$entry")'"
pass "Start at Login writes a valid autostart entry that starts Quillion in the tray"

rm "$entry"
choose_start_at_login
[ -f "$entry" ] || fail "after the entry was removed by hand, Start at Login still counted as on"
pass "an entry removed by hand shows the setting off"

choose_start_at_login
[ -e "$entry" ] && fail "Start at Login chosen while on left the entry"
pass "Start at Login chosen again removes the entry"

xdotool windowactivate --sync "$win"
xdotool key Escape
xdotool keyup Escape
wait_exit "$QPID" 10 || fail "Esc did not end Quillion"
[ "$EXIT_CODE" = 0 ] || fail "exit status $EXIT_CODE"
