#!/usr/bin/env bash
# Takes the README's pictures of Quillion under Xvfb with openbox:
#   tools/screenshots.sh <quillion binary>   writes docs/main-window.png and docs/welcome-hint.png
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "$1")
script=$(mktemp)
cat >"$script" <<'SCRIPT'
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
convert -size 1024x640 gradient:'#5d8bb8'-'#b9cde0' "$TEST_WORK/root.png" && display -window root "$TEST_WORK/root.png"
write_config "[WindowPos]" "X=80" "Y=60"
start_quillion
win=$(wait_window Quillion 5) || fail "no window"
wait_window "Press the select button.*" 3 >/dev/null || fail "no hint"
sleep 0.5
import -window root -crop 560x220+40+30 +repage "$QUILLION_SOURCE_DIR/docs/welcome-hint.png"
sleep 6.5
import -window root -crop 360x140+40+30 +repage "$QUILLION_SOURCE_DIR/docs/main-window.png"
xdotool windowactivate --sync "$win" key Escape
wait_exit "$QPID" 5
SCRIPT
mkdir -p "$top/docs"
QUILLION_BIN=$bin QUILLION_SOURCE_DIR=$top QUILLION_SCREEN=1024x640x24 "$top/tests/x11/with-display.sh" "$script"
rm -f "$script"
