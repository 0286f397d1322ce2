#!/usr/bin/env bash
# The ablation table: every benchmark set read with all of the reading's steps on, then
# with each step off in turn. Writes the table into this folder's README.md (between its
# markers) and prints it.
#   bench/ablation/run.sh [BUILD_DIR]     (default: build; build the benchmarks first)
# The peers' screens (../shared/screens-peers, or QUILLION_PEERS_DIR) are read through the
# whole program, dragged on a screen (bench/screens, with the program built as
# bench/screens/quillion_steps, whose QUILLION_BENCH_OFF switches steps off); the toolkit
# scenes are drawn once and read in one process as a drag cuts them (bench_pictures).
set -eu
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
peers=${QUILLION_PEERS_DIR:-$(cd .. && pwd)/shared/screens-peers}
jobs=${ABLATION_JOBS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

steps=$("$build"/bench/pictures/bench_pictures --steps 2>/dev/null)

# The toolkit scenes, drawn once: a manifest of their screens for bench_pictures.
toolkit=-
if bench/screens/run.sh --set toolkit --jobs 4 --keep "$work/scenes" --bin "$build/app/quillion" \
  >"$work/scenes.log" 2>&1; then
  printf 'id\tpng\tlang\ttheme\tfont\tpx\tx\ty\tw\th\tgt\n' >"$work/toolkit.tsv"
  for dir in "$work"/scenes/cases/*/; do
    [ -f "$dir/screen.png" ] || continue
    read -r id _ lang x y w h <"$dir/case.tsv"
    printf '%s\t%s\t%s\t-\t-\t-\t%s\t%s\t%s\t%s\t%s\n' "$id" "$dir/screen.png" "$lang" "$x" "$y" \
      "$w" "$h" "$dir/gt.txt" >>"$work/toolkit.tsv"
  done
  toolkit=$work/toolkit.tsv
fi

one() {
  local name=$1 off=() env=()
  [ "$name" = none ] || { off=(--off "$name"); env=(--env "QUILLION_BENCH_OFF=$name"); }
  local ocr hard ui peer tool
  ocr=$("$build"/bench/ocr_accuracy/bench_ocr_accuracy --bands --no-cli "${off[@]}" 2>/dev/null |
    sed -n 's/^all: [0-9]* cases: mean CER engine \([0-9.]*\)%.*/\1%/p')
  hard=$("$build"/bench/ocr_accuracy/bench_ocr_accuracy --bands --no-cli --only hard: "${off[@]}" 2>/dev/null |
    sed -n 's/^all: [0-9]* cases: mean CER engine \([0-9.]*\)%.*/\1%/p')
  ui=$("$build"/bench/ui_accuracy/bench_ui_accuracy --bands --no-cli "${off[@]}" 2>/dev/null |
    awk '$1 == "all" { print $3 " / " $5 }')
  peer=-
  if [ -f "$peers/manifest.tsv" ]; then
    bench/screens/run.sh --set peers --jobs 4 --bin "$build/bench/screens/quillion_steps" \
      "${env[@]}" --tsv "$work/peers-$name.tsv" >/dev/null 2>&1 || true
    peer=$(awk -F'\t' 'NR > 1 { sum += $6; n++ } END { if (n) printf "%.2f%% (%d over 1 point)", sum / n, over; }
      NR > 1 && $10 > 1 { over++ }' "$work/peers-$name.tsv" 2>/dev/null || echo -)
  fi
  tool=-
  if [ "$toolkit" != - ]; then
    tool=$("$build"/bench/pictures/bench_pictures "${off[@]}" "$toolkit" 2>/dev/null |
      awk -F'|' '$2 ~ /mean/ { gsub(/ /, "", $3); gsub(/^ +| +$/, "", $7); print $3 "% (" $7 ")" }')
  fi
  echo "$name	$ocr	$hard	$ui	$peer	$tool" >"$work/$name"
}

export -f one
export build peers work toolkit
printf '%s\n' none $steps | xargs -P "$jobs" -I{} bash -c 'one {}'

{
  echo "| step off | paragraphs (245) | hard cases (66) | UI scenes bag / ordered (91) | peers' screens, whole program (31) | toolkit scenes (51) |"
  echo "|---|---|---|---|---|---|"
  for name in none $steps; do
    IFS=$'\t' read -r n a b c d e <"$work/$name"
    [ "$n" = none ] && n="(all on)"
    echo "| $n | $a | $b | $c | $d | $e |"
  done
} >"$work/table"
cat "$work/table"
readme=bench/ablation/README.md
if [ -f "$readme" ] && grep -q '<!-- ablation -->' "$readme"; then
  awk -v table="$work/table" '
    /<!-- ablation -->/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
    /<!-- \/ablation -->/ { skip = 0 }
    !skip' "$readme" >"$work/readme" && cp "$work/readme" "$readme"
fi
