#!/usr/bin/env bash
# Makes the benchmark's inputs in a folder: 100 screenshots of mixed kinds and a 20-page
# PDF, each with the text it shows in a file beside it (one paragraph a line).
#   shot-NNN.png / .jpg  800-1400 px wide, 1-3 paragraphs of bench/fullpage/paragraphs.txt
#                        in DejaVu or Liberation at 12-16 px; every third one a dark theme,
#                        every fifth a JPEG (quality 85), every seventh with a window's
#                        title bar and a status bar around the text
#   book.pdf             20 A4 pages at 150 dpi (img2pdf), 11-12 pt text in two fonts;
#                        page-NN.txt holds each page's text
# Usage: make.sh <folder>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$1
mkdir -p "$out"
mapfile -t paragraphs < <(grep -v '^$' "$here/../fullpage/paragraphs.txt")
count=${#paragraphs[@]}
fonts=(DejaVu-Sans Liberation-Sans DejaVu-Serif Liberation-Serif Liberation-Mono)

# paragraphs_png <out> <font> <size> <width> <fg> <bg> <paragraph>...: the paragraphs set
# one under the other, a line's height apart (ImageMagick's caption: cannot take blank lines).
paragraphs_png() {
  local out=$1 font=$2 size=$3 width=$4 fg=$5 bg=$6 args=() first=1
  shift 6
  for p in "$@"; do
    [ $first = 1 ] || args+=(-size "${width}x$size" xc:"$bg")
    args+=(-background "$bg" -fill "$fg" -font "$font" -pointsize "$size" -size "${width}x" caption:"$p")
    first=0
  done
  convert "${args[@]}" -append "$out"
}

for n in $(seq 0 99); do
  name=$(printf 'shot-%03d' "$n")
  font=${fonts[$((n % ${#fonts[@]}))]}
  size=$((12 + n % 5))
  width=$((800 + (n * 37) % 600))
  take=$((1 + n % 3))
  : >"$out/$name.txt"
  chosen=()
  for k in $(seq 0 $((take - 1))); do
    chosen+=("${paragraphs[$(((n * 3 + k) % count))]}")
    printf '%s\n' "${chosen[-1]}" >>"$out/$name.txt"
  done
  fg='#1a1a1a' bg=white
  if [ $((n % 3)) = 2 ]; then fg='#d4d4d4' bg='#1e1f22'; fi
  paragraphs_png "$out/text.png" "$font" "$size" "$((width - 40))" "$fg" "$bg" "${chosen[@]}"
  convert "$out/text.png" -bordercolor "$bg" -border 20 -alpha off -depth 8 "$out/body.png"
  rm -f "$out/text.png"
  if [ $((n % 7)) = 0 ]; then
    # A window around the text: a title bar with its name, a status bar below.
    h=$(identify -format %h "$out/body.png")
    convert -size "${width}x$((h + 64))" xc:'#dcdcdc' \
      -fill '#3c3f41' -draw "rectangle 0,0 $width,31" \
      "$out/body.png" -geometry +0+32 -composite \
      -fill '#efefef' -draw "rectangle 0,$((h + 34)) $width,$((h + 64))" "$out/framed.png"
    mv "$out/framed.png" "$out/body.png"
  fi
  if [ $((n % 5)) = 4 ]; then
    convert "$out/body.png" -quality 85 "$out/$name.jpg"
  else
    mv "$out/body.png" "$out/$name.png"
  fi
  rm -f "$out/body.png"
done

pages=()
for n in $(seq 1 20); do
  name=$(printf 'page-%02d' "$n")
  font=${fonts[$((n % 2 * 2))]}
  : >"$out/$name.txt"
  chosen=()
  for k in 0 1 2 3 4 5; do
    chosen+=("${paragraphs[$(((n * 6 + k) % count))]}")
    printf '%s\n' "${chosen[-1]}" >>"$out/$name.txt"
  done
  # A4 at 150 dpi: 1240 x 1754, margins of 2 cm; 11-12 pt is 23-25 px at 150 dpi.
  paragraphs_png "$out/text.png" "$font" $((23 + n % 2 * 2)) 1004 black white "${chosen[@]}"
  convert "$out/text.png" -gravity north -background white -extent 1004x1518 \
    -bordercolor white -border 118 -alpha off -depth 8 -units PixelsPerInch -density 150 \
    "$out/$name.png"
  rm -f "$out/text.png"
  pages+=("$out/$name.png")
done
img2pdf --imgsize 150dpix150dpi "${pages[@]}" -o "$out/book.pdf"
rm -f "${pages[@]}"
