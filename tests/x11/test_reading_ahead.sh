#!/usr/bin/env bash
# Reading ahead while the pointer rests on a drag: its result counts only when the release
# comes on the very rectangle it was begun for; a grown or shrunk selection is read afresh.
# A long run cancelled with Esc or with a click on the button delivers nothing, says nothing,
# leaves the clipboard alone, and the next scan works as before.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
command -v display >/dev/null || fail "ImageMagick's display is missing"

first="Amber walrus juggles seven lanterns"
second="Quiet harbor ferry leaves at dawn"

# choose_source <key>: opens the split button's menu from the keyboard and picks an entry.
choose_source() {
  xdotool windowactivate --sync "$win" || fail "could not activate the dialog"
  sleep 0.3
  xdotool key --clearmodifiers Down
  sleep 0.5
  xdotool key --clearmodifiers "$1"
}

# wait_overlay: prints the id of Quillion's window over the whole work area.
wait_overlay() {
  local area id end=$((SECONDS + 20))
  area=$(work_area)
  while [ $SECONDS -le $end ]; do
    for id in $(xdotool search --onlyvisible --pid "$QPID" 2>/dev/null); do
      [ "$(window_geometry "$id")" = "$area" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# wait_clipboard_change <old> [seconds]: waits until the clipboard holds a text other than old.
wait_clipboard_change() {
  local now end=$((SECONDS + ${2:-60}))
  while [ $SECONDS -le $end ]; do
    now=$(clipboard_text)
    [ -n "$now" ] && [ "$now" != "$1" ] && return 0
    sleep 0.2
  done
  return 1
}

# wait_button <word> [seconds]: waits until the dialog's button shows the word.
wait_button() {
  local end=$((SECONDS + ${2:-30}))
  while [ $SECONDS -le $end ]; do
    read_window_text "$win" | grep -qi "$1" && return 0
    sleep 0.3
  done
  return 1
}

# expect_silence <way> <text>: fails when the clipboard no longer holds the text or a window
# of Quillion's other than the dialog shows (a message, a hint).
expect_silence() {
  local box
  [ "$(clipboard_text)" = "$2" ] ||
    fail "$1: the cancelled run changed the clipboard to '$(clipboard_text | head -n3)'"
  box=$(xdotool search --onlyvisible --pid "$QPID" 2>/dev/null | grep -vx "$win" | head -n1)
  [ -z "$box" ] ||
    fail "$1: a window came up after the cancel: '$(read_window_text "$box" | tr '\n' ' ')'"
}

# The two lines far enough apart that a selection can hold the first one alone.
convert -size 640x110 xc:white -font DejaVu-Sans -pointsize 24 -fill black \
  -annotate +10+40 "$first" -annotate +10+90 "$second" lines.png || fail "could not render the lines"
display -borderwidth 0 -geometry +200+300 -title sample lines.png &
sample=$(wait_window sample 10) || fail "the text window did not show"
read -r tx ty _ _ < <(window_geometry "$sample")
# Bottom edges of a selection over the first line alone and over both.
one=$((ty + 60))
both=$((ty + 107))
right=$((tx + 636))

write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "LineBreaks=keep" \
  "[WindowPos]" "X=40" "Y=40"
# The button's texts are read off the screen, in English.
start_quillion LANG=C.UTF-8 LC_ALL= LANGUAGE=
win=$(wait_window Quillion 10) || fail "no main window"
sleep 0.5

# select_lines <rest y> <release y>: drags from the sample's top left corner to its right
# edge at the rest's height, rests there with the button held long enough for the reading
# ahead to begin (and mostly to end), then releases at the other height straight after the
# move, before the pointer can rest again.
select_lines() {
  choose_source s
  wait_overlay >/dev/null || fail "no overlay over the work area"
  sleep 0.3
  xdotool mousemove $((tx + 2)) $((ty + 2)) mousedown 1 mousemove $((tx + 300)) $((ty + 30))
  sleep 0.05
  xdotool mousemove "$right" "$1"
  sleep 0.4
  if [ "$2" = "$1" ]; then
    xdotool mouseup 1
  else
    xdotool mousemove "$right" "$2" mouseup 1
  fi
}

# name | rest at | release at | the lines the clipboard must hold, and nothing else
cases=(
  "grown after the rest|$one|$both|$first;$second"
  "shrunk after the rest|$both|$one|$first"
  "released where it rested|$both|$both|$first;$second"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name rest release wanted <<<"$entry"
  offer_text "before: $name"
  select_lines "$rest" "$release"
  wait_clipboard_change "before: $name" ||
    fail "$name: nothing was delivered (clipboard holds '$(clipboard_text)')"
  got=$(clipboard_text | sed 's/[[:space:]]*$//' | grep -v '^$' | paste -sd ';')
  [ "$got" = "$wanted" ] || fail "$name: clipboard holds '$got' instead of '$wanted'"
  wait_window Quillion 5 >/dev/null || fail "$name: the dialog did not come back"
  pass "a selection $name delivers the text of the released rectangle"
done

# A page of small dense text over most of the screen, whose reading takes seconds.
page_text() {
  awk 'BEGIN {
    n = split("harbor ferry lantern walrus amber quiet meadow copper signal winter garden " \
      "river basket orange pencil silver thunder window marble candle forest journey " \
      "planet shadow violet rocket bridge canvas falcon ginger hollow island jacket " \
      "kettle ladder mirror needle oyster pepper rabbit saddle tunnel velvet wander", w, " ")
    seed = 7
    for (l = 0; l < 38; l++) {
      line = ""
      while (length(line) < 160) {
        seed = (seed * 75 + 74) % 65537
        line = line (line == "" ? "" : " ") w[1 + seed % n]
      }
      print line
    }
  }'
}
convert -size 1200x700 xc:white -font DejaVu-Sans -pointsize 13 -interline-spacing 2 \
  -fill black -annotate +8+16 "$(page_text)" page.png || fail "could not render the page"
display -borderwidth 0 -geometry +20+60 -title page page.png &
page=$(wait_window page 10) || fail "the page did not show"
read -r px py pw ph < <(window_geometry "$page")

for way in Esc button; do
  known="kept through the cancel with $way"
  xdotool windowactivate --sync "$page" || fail "$way: could not raise the page"
  offer_text "$known"
  choose_source s
  wait_overlay >/dev/null || fail "$way: no overlay over the work area"
  sleep 0.3
  xdotool mousemove $((px + 1)) $((py + 1)) mousedown 1 mousemove $((px + 600)) $((py + 300))
  sleep 0.05
  xdotool mousemove $((px + pw - 2)) $((py + ph - 2)) mouseup 1
  wait_button Processing 30 || fail "$way: the button never read Processing..."
  case $way in
  Esc)
    xdotool windowactivate --sync "$win" || fail "Esc: could not activate the dialog"
    xdotool key Escape
    xdotool keyup Escape
    ;;
  button)
    # The left part of the button, away from its menu strip.
    read -r dx dy dw dh < <(window_geometry "$win")
    xdotool mousemove $((dx + dw / 3)) $((dy + dh / 2)) click 1
    ;;
  esac
  cancelled=$SECONDS
  # The button gets its text back once the run has ended, after any delivery or message;
  # until then and a while after, the clipboard stays and no other window shows.
  end=$((SECONDS + 120))
  while :; do
    expect_silence "$way" "$known"
    read_window_text "$win" | grep -qi Region && break
    [ $SECONDS -le $end ] || fail "$way: the run did not end"
    sleep 0.3
  done
  took=$((SECONDS - cancelled))
  end=$((SECONDS + 5))
  while [ $SECONDS -le $end ]; do
    expect_silence "$way" "$known"
    sleep 0.2
  done
  pass "a run cancelled with $way ends within $took s, delivers and says nothing"

  # The dialog takes the next scan as ever.
  xdotool windowactivate --sync "$sample" || fail "$way: could not raise the text window"
  offer_text "after the cancel with $way"
  choose_source s
  wait_overlay >/dev/null || fail "$way: no overlay after the cancel"
  sleep 0.3
  xdotool mousemove $((tx + 2)) $((ty + 2)) mousedown 1 mousemove $((tx + 300)) $((ty + 30))
  sleep 0.05
  xdotool mousemove "$right" "$one" mouseup 1
  wait_clipboard_line "$first" 60 ||
    fail "$way: the scan after the cancel delivered '$(clipboard_text)'"
  pass "after a cancel with $way the next scan delivers its text"
done

kill "$QPID" 2>/dev/null
wait "$QPID" 2>/dev/null
exit 0
