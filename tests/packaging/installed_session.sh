#!/usr/bin/env bash
# installed_session.sh <desktop file>: runs inside tests/x11/with-display.sh. Starts the
# command of the installed menu entry, waits for the window, closes it with Escape.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
desktop=$1

# The command as a menu runs it: the Exec line without its field codes.
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n1 | sed 's/ *%[fFuUdDnNickvm]//g')
[ -n "$exec_line" ] || fail "$desktop has no Exec line"
# shellcheck disable=SC2086 # the Exec line is split into words as a launcher does
$exec_line >"$TEST_WORK/quillion.out" 2>&1 &
QPID=$!
id=$(wait_window Quillion 20) || { cat "$TEST_WORK/quillion.out" >&2; fail "no Quillion window"; }

# Desktops group windows under their menu entry by this class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
if [ -n "$wm_class" ]; then
  xprop -id "$id" WM_CLASS | grep -q "\"$wm_class\"" ||
    fail "WM_CLASS is $(xprop -id "$id" WM_CLASS), the desktop entry expects $wm_class"
fi

xdotool windowactivate --sync "$id" 2>/dev/null
xdotool key --window "$id" Escape
wait_exit "$QPID" 10
[ "$EXIT_CODE" = 0 ] || { cat "$TEST_WORK/quillion.out" >&2; fail "Quillion ended with $EXIT_CODE after Escape"; }
pass "installed Quillion started and closed"
