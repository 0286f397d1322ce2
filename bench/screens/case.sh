#!/usr/bin/env bash
# One case of run.sh, on the private display that tests/x11/with-display.sh made for it:
# the case's picture becomes the whole screen, the two command-line pipelines read the
# rectangle off the screen, then a running Quillion reads it as a user's drag does.
# Usage (through with-display.sh): case.sh <case folder>
# The folder holds screen.png (1920x1080), case.tsv (one line: id set lang x y w h) and
# gt.txt; this script adds crop.png, plain.txt, informed.txt, quillion.txt, clipboard.txt,
# quillion.log and times.tsv (what ms rc), and status when something went wrong.
set -u
dir=$1
cd "$dir" || exit 1
: >times.tsv
rm -f status
note() { echo "$*" >>status; }
stamp() { local t=${EPOCHREALTIME//[!0-9]/}; NOW=$((t / 1000)); }
read -r id _ lang x y w h <case.tsv
trap 'kill ${qpid:-} ${cpid:-} 2>/dev/null' EXIT

# The picture as the root window's background: nothing stands between it and a snapshot.
display -window root screen.png 2>/dev/null
import -window root shown.png
if [ "$(compare -metric AE shown.png screen.png null: 2>&1)" != 0 ]; then
  note "the screen does not show the picture"
  exit 0
fi
rm -f shown.png

# The two pipelines, before Quillion has a window on the screen. Tesseract gets one thread,
# as Quillion gives its own engine: with cases side by side, its OpenMP threads would
# otherwise fight over the cores and make a reading many times slower.
export OMP_THREAD_LIMIT=1
stamp
start=$NOW
import -window root -crop "${w}x${h}+${x}+${y}" png:- 2>/dev/null | tesseract stdin stdout -l "$lang" \
  >plain.txt 2>plain.err
stamp
echo "plain $((NOW - start)) 0" >>times.tsv
stamp
start=$NOW
import -window root -crop "${w}x${h}+${x}+${y}" png:- 2>/dev/null | convert png:- -resize 200% png:- |
  tesseract stdin stdout --psm 6 -l "$lang" >informed.txt 2>informed.err
stamp
echo "informed $((NOW - start)) 0" >>times.tsv
import -window root -crop "${w}x${h}+${x}+${y}" crop.png

# Quillion, in the case's language, its dialog not shown.
mkdir -p "$XDG_CONFIG_HOME/Brantwick"
printf '[Settings]\nShowDialog=0\nShowWelcome=0\nLanguages=%s\n[WindowPos]\nX=20\nY=20\n' "$lang" \
  >"$XDG_CONFIG_HOME/Brantwick/Quillion.conf"
envs=()
[ -s env.list ] && mapfile -t envs <env.list
env "${envs[@]}" "$QUILLION_BIN" >quillion.log 2>&1 &
qpid=$!
for _ in $(seq 1 150); do
  xdotool search --onlyvisible --name '^Quillion$' >/dev/null 2>&1 && break
  sleep 0.1
done
if ! xdotool search --onlyvisible --name '^Quillion$' >/dev/null 2>&1; then
  note "Quillion did not start"
  exit 0
fi
# The models load on a thread of their own after the start.
sleep 3

read -r ax ay aw ah _ < <(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ',')
overlay_shown() {
  local wid
  for wid in $(xdotool search --onlyvisible --pid "$qpid" 2>/dev/null); do
    xwininfo -id "$wid" | awk -v g="$ax $ay $aw $ah" '/Absolute upper-left X/{x=$4}
      /Absolute upper-left Y/{y=$4} /^ *Width/{w=$2} /^ *Height/{h=$2}
      END {exit !(x " " y " " w " " h == g)}' && return 0
  done
  return 1
}

# A marker on the clipboard, so that a scan that delivers nothing shows as such.
printf 'before the scan of %s' "$id" | xclip -selection clipboard -i
timeout 180 "$QUILLION_BIN" --region --print >quillion.txt 2>quillion.err &
cpid=$!
end=$((SECONDS + 20))
until overlay_shown; do
  if [ $SECONDS -gt $end ]; then
    note "no overlay for --region --print"
    exit 0
  fi
  sleep 0.05
done
sleep 0.3
# The selection runs from the press to the release point, so the release lands on the
# far corner itself (x + w, y + h); the move is one steady stroke, never a rest.
x2=$((x + w)) y2=$((y + h))
[ $x2 -gt 1919 ] && x2=1919
[ $y2 -gt 1079 ] && y2=1079
# One xdotool call for all of it: a process started between the last move and the release
# could take longer than the rest that begins a reading ahead.
stamp
release=$NOW
xdotool mousemove "$x" "$y" mousedown 1 mousemove $(((x + x2) / 2)) $(((y + y2) / 2)) \
  mousemove "$x2" "$y2" mouseup 1
wait "$cpid"
rc=$?
stamp
cpid=
echo "quillion $((NOW - release)) $rc" >>times.tsv
timeout 10 xclip -o -selection clipboard >clipboard.txt 2>/dev/null
[ $rc -eq 0 ] || note "--region --print ended with $rc: $(head -c 300 quillion.err)"
if ! cmp -s <(sed -e '$a\' clipboard.txt) <(sed -e '$a\' quillion.txt); then
  note "the clipboard differs from the printed text"
fi
grep -q 'Empty page' quillion.log && note "the log says: $(grep -c 'Empty page' quillion.log) x Empty page"
exit 0
