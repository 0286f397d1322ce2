#!/usr/bin/env bash
# The measurement of run.sh, on the display that tests/x11/with-display.sh made for it.
set -u
source "$(dirname "$0")/../common/measure.sh"
trap 'kill ${qpid:-} ${view_pid:-} ${server:-} 2>/dev/null' EXIT

rss_kb() { awk '$1 == "VmRSS:" {print $2}' "/proc/$qpid/status"; }
window_named() {
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 | grep . && return 0
    sleep 0.1
  done
  return 1
}

text=$'Quillion reads a piece of the screen and\nputs the text it finds on the clipboard.\nDrag a rectangle over a window, pick the\nwindow in front, or a picture you copied.'
convert -size 560x140 xc:white -font DejaVu-Sans -pointsize 18 -fill black -annotate +10+28 \
  "$text" paragraph.png || fail "no paragraph"
convert -size 900x300 xc:white -font DejaVu-Sans -pointsize 20 -fill black -annotate +20+40 \
  $'The quarterly report is due on Friday.\nPlease send the figures for March, April and May\nto the finance team before noon.\nTotal: 1,284.50 EUR (incl. 19 %% VAT)' \
  clipboard.png || fail "no clipboard picture"
display -borderwidth 0 -geometry +300+200 -title paragraph paragraph.png &
view_pid=$!
view=$(window_named paragraph) || fail "the paragraph did not show"
read -r px py < <(xwininfo -id "$view" | awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}END{print x, y}')
w=560 h=140

printf '[Settings]\nShowDialog=0\nShowWelcome=0\n[WindowPos]\nX=20\nY=20\n' >"$XDG_CONFIG_HOME/Brantwick/Quillion.conf"
"$QUILLION_BIN" >quillion.out 2>&1 &
qpid=$!
window_named Quillion >/dev/null || fail "Quillion did not start"
sleep 1
geometry() { xwininfo -id "$1" | awk -F: '/Absolute upper-left X/{x=$2}/Absolute upper-left Y/{y=$2}/^ *Width/{w=$2}/^ *Height/{h=$2}END{print x+0, y+0, w+0, h+0}'; }
area=$(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ',' | awk '{print $1, $2, $3, $4}')

# region: --region --print, a quick drag over the paragraph once the overlay shows; the
# time runs from the start of the command to its end, the drag's fixed 0.1 s included.
region() {
  local start cpid id
  start=$(ms)
  "$QUILLION_BIN" --region --print >scan.txt 2>scan.err &
  cpid=$!
  # The overlay is the window over the whole work area (a balloon may show beside it).
  id=
  for _ in $(seq 1 400); do
    for candidate in $(xdotool search --onlyvisible --pid "$qpid" 2>/dev/null); do
      [ "$(geometry "$candidate")" = "$area" ] && id=$candidate && break
    done
    [ -n "$id" ] && break
    sleep 0.01
  done
  [ -n "$id" ] || fail "scan $1: no selection overlay"
  xdotool mousemove "$px" "$py" mousedown 1 sleep 0.05 mousemove $((px + w / 2)) $((py + h / 2)) \
    sleep 0.05 mousemove $((px + w)) $((py + h)) mouseup 1
  wait "$cpid" || fail "scan $1 (region): exit $?: $(cat scan.err)"
  grep -q "piece of the screen" scan.txt || fail "scan $1 (region) read: $(cat scan.txt)"
  echo $(($(ms) - start))
}
# clipboard: the picture offered by xclip, then --clipboard --print.
clipboard() {
  local start
  xclip -selection clipboard -t image/png -i clipboard.png || fail "scan $1: could not offer"
  start=$(ms)
  "$QUILLION_BIN" --clipboard --print >scan.txt 2>scan.err || fail "scan $1 (clipboard): exit $?: $(cat scan.err)"
  grep -q "quarterly report" scan.txt || fail "scan $1 (clipboard) read: $(cat scan.txt)"
  echo $(($(ms) - start))
}

: >times.txt
for scan in $(seq 1 "$SCANS"); do
  if [ "${SOAK_KIND:-}" = clipboard ] || { [ "${SOAK_KIND:-}" != region ] && [ $((scan % 2)) = 0 ]; }; then
    echo "$scan clipboard $(clipboard "$scan")" >>times.txt
  else
    echo "$scan region $(region "$scan")" >>times.txt
  fi
  tail -n1 times.txt | grep -q "[0-9]$" || exit 1
  case $scan in 1 | 100 | 200 | 300 | 400 | "$SCANS") echo "$scan $(rss_kb)" >>rss.txt ;; esac
done
kill -0 "$qpid" || fail "Quillion is gone"

# Mean of the first and the last 100 scans of each kind ("-" for a kind not run).
mean() {
  awk -v kind="$1" -v from="$2" -v to="$3" '$2 == kind && $1 >= from && $1 <= to {s += $3; n++}
    END {if (n) printf "%.0f", s / n; else printf "-"}' times.txt
}
last=$((SCANS - 99))
[ "$last" -lt 1 ] && last=1
echo "scans: $SCANS in one instance, ${SOAK_KIND:-region and clipboard taking turns}"
awk '{printf "resident after scan %d: %.1f MB\n", $1, $2 / 1024}' rss.txt
awk 'NR == 1 {a = $2} {b = $2} END {printf "growth from scan 1 to the last: %.1f MB\n", (b - a) / 1024}' rss.txt
echo "region, ms per scan: scans 1-100 $(mean region 1 100), scans $last-$SCANS $(mean region "$last" "$SCANS")"
echo "clipboard, ms per scan: scans 1-100 $(mean clipboard 1 100), scans $last-$SCANS $(mean clipboard "$last" "$SCANS")"
