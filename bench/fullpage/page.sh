#!/usr/bin/env bash
# Renders the page the benchmark reads: the paragraphs of paragraphs.txt set in three
# columns over 1920x1080, each paragraph in its own font and size (DejaVu and Liberation,
# 13-16 px), as many as fit, dark on light and light on dark. The text placed goes, one
# paragraph a line, into the expected file.
# Usage: page.sh <light.png> <dark.png> <expected.txt>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
light=$1 dark=$2 expected=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

width=1920 height=1080 margin=28 gutter=52 columns=3
colw=$(((width - 2 * margin - (columns - 1) * gutter) / columns))
colh=$((height - 2 * margin))
# Font and size of each paragraph in turn.
styles=(DejaVu-Sans:13 Liberation-Serif:16 Liberation-Sans:14 DejaVu-Serif:15 DejaVu-Sans:14
  Liberation-Sans:13 Liberation-Serif:15 DejaVu-Serif:13 Liberation-Sans:16 DejaVu-Sans:15
  Liberation-Serif:14 DejaVu-Serif:14 Liberation-Sans:15 DejaVu-Sans:16 Liberation-Serif:13)

: >"$expected"
args=()
column=0 y=0 n=0
while IFS= read -r text; do
  [ -n "$text" ] || continue
  style=${styles[$((n % ${#styles[@]}))]}
  font=${style%:*} size=${style#*:}
  convert -background white -fill '#1a1a1a' -font "$font" -pointsize "$size" \
    -size "${colw}x" caption:"$text" "$work/p$n.png"
  h=$(identify -format %h "$work/p$n.png")
  if [ $((y + h)) -gt "$colh" ]; then
    column=$((column + 1)) y=0
    [ "$column" -lt "$columns" ] || break
  fi
  args+=("$work/p$n.png" -geometry "+$((margin + column * (colw + gutter)))+$((margin + y))" -composite)
  printf '%s\n' "$text" >>"$expected"
  y=$((y + h + size))
  n=$((n + 1))
done <"$here/paragraphs.txt"

convert -size "${width}x${height}" xc:white "${args[@]}" -depth 8 -type TrueColor "$light"
# Text #1a1a1a on white becomes #d0d0d0 on #1e1f22, the edges' grey levels kept.
convert "$light" -negate +level-colors '#1e1f22,#e5e5e5' -depth 8 -type TrueColor "$dark"
echo "$n paragraphs" >&2
