#!/usr/bin/env bash
# A whole 4K screen at 200 % scale read as a region: the full-page benchmark's page drawn
# at twice its size (3840x2160, 26-32 px letters) as the screen's background, Quillion run
# with QT_SCALE_FACTOR=2, a selection from corner to corner. Peak resident memory and time.
# Usage: bench/bigpicture/screen4k.sh <path to the quillion binary>
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${TEST_WORK:-}" ]; then
  QUILLION_BIN=$(realpath "${1:?usage: screen4k.sh <quillion binary>}")
  export QUILLION_BIN QUILLION_SCREEN=3840x2160x24
  exec "$here/../../tests/x11/with-display.sh" "$here/screen4k.sh"
fi
source "$here/../common/measure.sh"
trap 'kill ${qpid:-} 2>/dev/null' EXIT

"$here/../fullpage/page.sh" page.png dark.png expected.txt 2>/dev/null || fail "no page"
convert page.png -filter point -resize 200% screen.png || fail "no 4K page"
display -window root screen.png 2>/dev/null
printf '[Settings]\nShowDialog=0\nShowWelcome=0\n[WindowPos]\nX=20\nY=20\n' >"$XDG_CONFIG_HOME/Brantwick/Quillion.conf"
QT_SCALE_FACTOR=2 "$QUILLION_BIN" >quillion.out 2>&1 &
qpid=$!
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name '^Quillion$' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 3
read -r ax ay aw ah _ < <(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ',')
echo "idle resident after the start: $(mb "$(kb VmRSS)") MB; work area ${aw}x${ah}"
echo 5 >"/proc/$qpid/clear_refs"
before=$(kb VmRSS)
"$QUILLION_BIN" --region --print >read.txt 2>read.err &
cpid=$!
for _ in $(seq 1 200); do
  for id in $(xdotool search --onlyvisible --pid "$qpid" 2>/dev/null); do
    xwininfo -id "$id" | awk '/^ *Width/{w=$2} END {exit !(w >= 1900)}' && break 2
  done
  sleep 0.05
done
sleep 0.3
xdotool mousemove "$ax" "$ay" mousedown 1 mousemove $((aw / 2)) $((ah / 2)) \
  mousemove $((ax + aw - 1)) $((ay + ah - 1))
start=$(ms)
xdotool mouseup 1
wait "$cpid"
rc=$?
echo "4K screen at 200 %: exit $rc, $(($(ms) - start)) ms from the release, resident $(mb "$before") -> peak $(mb "$(kb VmHWM)") MB, $(wc -c <read.txt) bytes read"
