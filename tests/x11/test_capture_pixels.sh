#!/usr/bin/env bash
# A selected region is grabbed pixel for pixel: no veil, no dialog in the picture, the
# overlay exactly over the work area; at scale factor 2 a selection of N logical pixels
# gives 2N pixels; a work area below a top panel still cuts exactly the pixels selected.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
command -v display >/dev/null || fail "ImageMagick's display is missing"

# A picture whose pixel (x, y) has red x and green y.
convert -size 256x256 xc:black -channel R -fx 'i/255' -channel G -fx 'j/255' \
  -channel B -fx '0.5' +channel coded.png || fail "could not make the coded picture"

# show_picture <file> <title> <x> <y>: shows it in a window; prints the root position of
# the picture's pixel (0, 0).
show_picture() {
  display -borderwidth 0 -geometry "+$3+$4" -title "$2" "$1" &
  local id
  id=$(wait_window "$2" 10) || fail "the picture window did not show"
  xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}END{print x, y}'
}

# pixel_code <file> <x> <y>: prints "red,green" of one pixel.
pixel_code() {
  convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)]" info:
}

# select_region <x1> <y1> <x2> <y2> [env...]: starts Quillion (its test build, which keeps
# the cut picture), picks "Select Region" from its menu, checks the overlay covers the work
# area, drags in root pixels and waits for the cut picture in cut.png; Quillion is stopped
# afterwards.
select_region() {
  local x1=$1 y1=$2 x2=$3 y2=$4 win overlay=
  shift 4
  rm -f cut.png
  QUILLION_BIN=$QUILLION_TEST_BIN start_quillion QUILLION_TEST_SAVE_CAPTURE="$TEST_WORK/cut.png" "$@"
  win=$(wait_window Quillion 10) || fail "no main window"
  sleep 0.5
  xdotool windowactivate --sync "$win" key --clearmodifiers Down
  sleep 0.5
  xdotool key --clearmodifiers s
  local area end=$((SECONDS + 10))
  area=$(work_area)
  while [ -z "$overlay" ] && [ $SECONDS -le $end ]; do
    for id in $(xdotool search --onlyvisible --pid "$QPID" 2>/dev/null); do
      [ "$(window_geometry "$id")" = "$area" ] && overlay=$id
    done
    sleep 0.1
  done
  [ -n "$overlay" ] || fail "no overlay over the work area ($area)"
  sleep 0.3
  xdotool mousemove "$x1" "$y1" mousedown 1
  sleep 0.1
  xdotool mousemove $(((x1 + x2) / 2)) $(((y1 + y2) / 2))
  sleep 0.1
  xdotool mousemove "$x2" "$y2"
  sleep 0.1
  xdotool mouseup 1
  for _ in $(seq 1 100); do
    [ -s cut.png ] && break
    sleep 0.1
  done
  kill "$QPID" 2>/dev/null
  wait "$QPID" 2>/dev/null
  [ -s cut.png ] || fail "no picture was cut; log: $(cat quillion.out)"
}

# expect_cut <width> <height> <code of pixel 0,0> <code of the last pixel>
expect_cut() {
  local size first last
  size=$(convert cut.png -format '%wx%h' info:)
  first=$(pixel_code cut.png 0 0)
  last=$(pixel_code cut.png $(($1 - 1)) $(($2 - 1)))
  [ "$size" = "$1x$2" ] || fail "$label: picture of $size, expected $1x$2"
  [ "$first" = "$3" ] || fail "$label: first pixel $first, expected $3 (veiled or shifted)"
  [ "$last" = "$4" ] || fail "$label: last pixel $last, expected $4"
  pass "$label"
}

read -r px py < <(show_picture coded.png coded 300 200)

label="1:1, with the dialog placed over the picture"
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "[WindowPos]" "X=$((px + 20))" "Y=$((py + 30))"
select_region $((px + 10)) $((py + 20)) $((px + 110)) $((py + 70))
expect_cut 100 50 10,20 109,69

label="scale factor 2: 50 x 25 logical pixels give 100 x 50"
# Qt hands mouse positions over in whole logical pixels: start on an even physical one.
x1=$(((px + 11) / 2 * 2)) y1=$(((py + 21) / 2 * 2))
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0"
select_region "$x1" "$y1" $((x1 + 100)) $((y1 + 50)) QT_SCALE_FACTOR=2
expect_cut 100 50 $((x1 - px)),$((y1 - py)) $((x1 - px + 99)),$((y1 - py + 49))

label="work area starting at y = 60"
read -r _ _ < <(show_picture coded.png panel 0 0)
panel=$(wait_window panel 5) || fail "no panel window"
xprop -id "$panel" -f _NET_WM_STRUT_PARTIAL 32c \
  -set _NET_WM_STRUT_PARTIAL "0, 0, 60, 0, 0, 0, 0, 0, 0, 1279, 0, 0"
for _ in $(seq 1 50); do
  [ "$(work_area)" = "0 60 1280 740" ] && break
  sleep 0.1
done
[ "$(work_area)" = "0 60 1280 740" ] || fail "the panel did not shrink the work area: $(work_area)"
xdotool windowactivate --sync "$(wait_window coded 5)"
read -r px py < <(show_picture coded.png coded2 500 300)
select_region $((px + 30)) $((py + 40)) $((px + 90)) $((py + 100))
expect_cut 60 60 30,40 89,99
