#!/usr/bin/env bash
# The measurement of run.sh, on the display that tests/x11/with-display.sh made for it.
set -u
export OMP_THREAD_LIMIT=1
unset QT_SCALE_FACTOR
mkdir -p "$XDG_CONFIG_HOME/Brantwick"
trap 'kill ${qpid:-} ${view_pid:-} 2>/dev/null' EXIT

now_ms() { date +%s%3N; }
clip() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
# wait_text: waits until the clipboard holds the paragraph's first line.
wait_text() {
  for _ in $(seq 1 3000); do
    clip | grep -qF "Quillion reads" && return 0
    sleep 0.005
  done
  return 1
}
window_named() {
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 | grep . && return 0
    sleep 0.1
  done
  return 1
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : int((a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }

convert -size 620x170 xc:white -font DejaVu-Sans -pointsize 18 -fill black -annotate +10+28 \
  $'Quillion reads a piece of the screen and\nputs the text it finds on the clipboard.\nDrag a rectangle over a window, pick the\nwindow in front, or a picture you copied.\nThe text is ready to paste a moment later.' \
  "$TEST_WORK/paragraph.png"
display -borderwidth 0 -geometry +200+200 -title paragraph "$TEST_WORK/paragraph.png" &
view_pid=$!
view=$(window_named paragraph) || { echo "the paragraph did not show" >&2; exit 1; }
read -r px py < <(xwininfo -id "$view" | awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}END{print x, y}')
w=620 h=170

printf '[Settings]\nShowDialog=0\nShowWelcome=0\n[WindowPos]\nX=20\nY=20\n' >"$XDG_CONFIG_HOME/Brantwick/Quillion.conf"
"$QUILLION_BIN" >"$TEST_WORK/quillion.out" 2>&1 &
qpid=$!
dialog=$(window_named Quillion) || { echo "Quillion did not start" >&2; exit 1; }
sleep 1

: >"$TEST_WORK/quick.ms"
: >"$TEST_WORK/human.ms"
: >"$TEST_WORK/rest.ms"
: >"$TEST_WORK/pipeline.ms"
# human_path: the xdotool commands of a hand's drag from the paragraph's top left corner to
# its bottom right one: 15 moves 20 ms apart (about 300 ms), fast in the middle and slow at
# both ends, a few pixels off the straight line, the last one on the corner.
human_path() {
  awk -v x0="$px" -v y0="$py" -v w="$w" -v h="$h" -v seed="$RANDOM" 'BEGIN {
    srand(seed)
    n = 15
    for (i = 1; i <= n; i++) {
      t = i / n
      e = t * t * (3 - 2 * t)
      dx = (i < n) ? int((rand() - 0.5) * 6) : 0
      dy = (i < n) ? int((rand() - 0.5) * 6) : 0
      printf "sleep 0.02 mousemove %d %d ", x0 + e * w + dx, y0 + e * h + dy
    }
  }'
}
# start_selection: the region source through the dialog's menu, the clipboard emptied.
start_selection() {
  printf 'none' | xclip -selection clipboard -i
  xdotool windowactivate --sync "$dialog" key --clearmodifiers Down
  sleep 0.4
  xdotool key --clearmodifiers s
  sleep 1.2
}
# release <series>: lets go of the button, waits for the paragraph on the clipboard and
# adds the milliseconds between the two to the series.
release() {
  local start
  start=$(now_ms)
  xdotool mouseup 1
  wait_text || { echo "run $run: no text from Quillion after the $1 drag" >&2; exit 1; }
  echo $(($(now_ms) - start)) >>"$TEST_WORK/$1.ms"
  sleep 0.5
}

for run in $(seq 1 "$RUNS"); do
  # Quick: two moves and the release straight after the last one.
  start_selection
  xdotool mousemove "$px" "$py" mousedown 1 mousemove $((px + w / 2)) $((py + h / 2)) \
    mousemove $((px + w)) $((py + h))
  release quick

  # Human: about 300 ms of moves, a rest of 150-250 ms with the button held, the release.
  start_selection
  rest=$((150 + RANDOM % 101))
  # shellcheck disable=SC2046 # the moves are words of their own
  xdotool mousemove "$px" "$py" mousedown 1 $(human_path)
  sleep "0.$(printf '%03d' "$rest")"
  echo "$rest" >>"$TEST_WORK/rest.ms"
  release human

  printf 'none' | xclip -selection clipboard -i
  start=$(now_ms)
  import -window root -crop "${w}x${h}+${px}+${py}" png:- | tesseract stdin stdout 2>/dev/null |
    xclip -selection clipboard
  wait_text || { echo "run $run: no text from the pipeline" >&2; exit 1; }
  echo $(($(now_ms) - start)) >>"$TEST_WORK/pipeline.ms"
done

q=$(median <"$TEST_WORK/quick.ms")
u=$(median <"$TEST_WORK/human.ms")
p=$(median <"$TEST_WORK/pipeline.ms")
echo "runs: $RUNS, region ${w}x${h}, five lines"
echo "quillion, quick drag (release -> clipboard), ms: $(tr '\n' ' ' <"$TEST_WORK/quick.ms")median $q"
echo "quillion, human drag (release -> clipboard), ms: $(tr '\n' ' ' <"$TEST_WORK/human.ms")median $u"
echo "  (rest with the button held before each release, ms: $(tr '\n' ' ' <"$TEST_WORK/rest.ms" | sed 's/ $//'))"
echo "pipeline  (import | tesseract | xclip), ms: $(tr '\n' ' ' <"$TEST_WORK/pipeline.ms")median $p"
awk -v q="$q" -v u="$u" -v p="$p" 'BEGIN {
  printf "ratio quick drag / pipeline: %.2f (target <= 0.35)\n", q / p
  printf "ratio human drag / pipeline: %.2f (target <= 0.25)\n", u / p
}'
echo "text: $(clip | head -n 5 | tr '\n' '|')"
