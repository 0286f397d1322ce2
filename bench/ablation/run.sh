#!/usr/bin/env bash
# The ablation table: every benchmark set read with all of the reading's steps on, then
# with each step off in turn. Writes the table into this folder's README.md (between its
# markers) and prints it.
#   bench/ablation/run.sh [BUILD_DIR]     (default: build; the benchmarks must be built)
# The peers' pictures are read from ../shared/screens-peers (QUILLION_PEERS_DIR) at run time.
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
peers=${QUILLION_PEERS_DIR:-$(cd .. && pwd)/shared/screens-peers}
jobs=${ABLATION_JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

steps=$("$build"/bench/pictures/bench_pictures --steps 2>/dev/null)

one() {
  local name=$1 off=()
  [ "$name" = none ] || off=(--off "$name")
  local ocr hard ui peers_mean
  ocr=$("$build"/bench/ocr_accuracy/bench_ocr_accuracy --bands --no-cli "${off[@]}" 2>/dev/null |
    sed -n 's/^all: [0-9]* cases: mean CER engine \([0-9.]*\)%.*/\1/p')
  hard=$("$build"/bench/ocr_accuracy/bench_ocr_accuracy --bands --no-cli --only hard: "${off[@]}" 2>/dev/null |
    sed -n 's/^all: [0-9]* cases: mean CER engine \([0-9.]*\)%.*/\1/p')
  ui=$("$build"/bench/ui_accuracy/bench_ui_accuracy --bands --no-cli "${off[@]}" 2>/dev/null |
    awk '$1 == "all" { print $3 " / " $5 }')
  peers_mean=-
  if [ -f "$peers/manifest.tsv" ]; then
    peers_mean=$("$build"/bench/pictures/bench_pictures --no-cli "${off[@]}" "$peers/manifest.tsv" 2>/dev/null |
      awk -F'|' '$2 ~ /mean/ { gsub(/ /, "", $3); print $3 "%" }')
  fi
  echo "$name	$ocr%	$hard%	$ui	$peers_mean" >"$work/$name"
}

export -f one
export build peers work
printf '%s\n' none $steps | xargs -P "$jobs" -I{} bash -c 'one {}'

{
  echo "| step off | paragraphs (245) | hard cases (66) | UI scenes bag / ordered (91) | peers' screens (31) |"
  echo "|---|---|---|---|---|"
  for name in none $steps; do
    IFS=$'\t' read -r n a b c d <"$work/$name"
    [ "$n" = none ] && n="(all on)"
    echo "| $n | $a | $b | $c | $d |"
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
