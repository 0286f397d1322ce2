#!/usr/bin/env bash
# quillion --file against the tesseract command run page by page, side by side on the same
# two cores: 100 mixed screenshots and a 20-page PDF (make.sh). For each: the wall time and
# pages per second, the character error rate per page (bench/fullpage/cer.py, mean and
# worst), and the peak resident memory of the run.
# Usage: bench/files/run.sh <quillion binary> [folder with make.sh's inputs]
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:?usage: run.sh <quillion binary> [inputs]}")
for tool in tesseract pdftoppm taskset python3 convert img2pdf; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
inputs=${2:-$work/inputs}
[ -f "$inputs/book.pdf" ] || "$here/make.sh" "$inputs" || exit 1
cores=${QUILLION_BENCH_CORES:-0,1}
# Quillion's settings of its own: none, so it reads English with the lines kept.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data LANG=C.UTF-8

# measure <output file> <command...>: runs the command on the two cores, its standard
# output to the file; prints "seconds peak-MB".
measure() {
  local output=$1
  shift
  python3 - "$cores" "$output" "$@" <<'PY'
import resource, subprocess, sys, time
cores, output, command = sys.argv[1], sys.argv[2], sys.argv[3:]
start = time.monotonic()
with open(output, "wb") as out:
    subprocess.run(["taskset", "-c", cores] + command, stdout=out, check=False)
elapsed = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"{elapsed:.2f} {peak:.0f}")
PY
}

# split_headers <output> <folder>: the "==> NAME <==" sections of a run, one file each.
split_headers() {
  mkdir -p "$2"
  awk -v dir="$2" '/^==> .* <==$/ {name = $2; sub(/.*\//, "", name); gsub(/#/, "_", name)
      out = dir "/" name; printf "" > out; next}
    out != "" {print > out}' "$1"
}

# cer_summary <list>: "mean worst" CER in percent over the list's pairs of files (expected
# and read, one pair a line).
cer_summary() {
  local list=$1 total=0 worst=0 n=0 rate
  while read -r expected read; do
    rate=$(python3 "$here/../fullpage/cer.py" "$expected" "$read" | cut -d' ' -f1)
    total=$(python3 -c "print($total + $rate)")
    worst=$(python3 -c "print(max($worst, $rate))")
    n=$((n + 1))
  done <"$list"
  python3 -c "print(f'{$total / max(1, $n):.2f} {$worst:.2f}')"
}

shots=()
for f in "$inputs"/shot-*.png "$inputs"/shot-*.jpg; do shots+=("$f"); done
mapfile -t shots < <(printf '%s\n' "${shots[@]}" | sort)
pages=${#shots[@]}

echo "== ${pages} screenshots on cores $cores"
read -r q_time q_mem < <(measure "$work/q-shots.txt" "$bin" --file --line-breaks keep "${shots[@]}")
split_headers "$work/q-shots.txt" "$work/q-shots"
for f in "${shots[@]}"; do
  name=$(basename "$f")
  echo "${f%.*}.txt $work/q-shots/$name"
done >"$work/q-shots.list"
mkdir -p "$work/t-shots" "$work/t1-shots"
read -r t_time t_mem < <(measure /dev/null bash -c '
  for f in "$@"; do tesseract "$f" "$0/$(basename "$f")" >/dev/null 2>&1; done' "$work/t-shots" "${shots[@]}")
read -r t1_time t1_mem < <(OMP_THREAD_LIMIT=1 measure /dev/null bash -c '
  for f in "$@"; do tesseract "$f" "$0/$(basename "$f")" >/dev/null 2>&1; done' "$work/t1-shots" "${shots[@]}")
for f in "${shots[@]}"; do
  echo "${f%.*}.txt $work/t-shots/$(basename "$f").txt"
done >"$work/t-shots.list"
read -r q_mean q_worst < <(cer_summary "$work/q-shots.list")
read -r t_mean t_worst < <(cer_summary "$work/t-shots.list")
best=$(python3 -c "print(min($t_time, $t1_time))")
python3 - "$pages" "$q_time" "$t_time" "$t1_time" "$q_mem" "$t_mem" <<'PY'
import sys
pages, q, t, t1, qm, tm = (float(x) for x in sys.argv[1:])
best = min(t, t1)
print(f"quillion --file   {q:7.1f} s  {pages / q:5.2f} pages/s  peak {qm:.0f} MB")
print(f"tesseract         {t:7.1f} s  {pages / t:5.2f} pages/s  peak {tm:.0f} MB (its default threads)")
print(f"tesseract OMP=1   {t1:7.1f} s  {pages / t1:5.2f} pages/s")
print(f"time ratio quillion / faster tesseract: {q / best:.2f}")
PY
echo "CER quillion mean $q_mean % worst $q_worst %; tesseract mean $t_mean % worst $t_worst %"

echo "== book.pdf (20 pages at 300 dpi) on cores $cores"
read -r qp_time qp_mem < <(measure "$work/q-book.txt" "$bin" --file --line-breaks keep "$inputs/book.pdf")
split_headers "$work/q-book.txt" "$work/q-book"
for n in $(seq 1 20); do
  printf '%s %s\n' "$inputs/$(printf 'page-%02d' "$n").txt" "$work/q-book/book.pdf_$n"
done >"$work/q-book.list"
mkdir -p "$work/t-book" "$work/t1-book"
tess_book() { # rasterises at 300 dpi as Quillion does, then reads page by page
  echo 'pdftoppm -r 300 -png "$1" "$0/p" && for f in "$0"/p-*.png; do tesseract "$f" "${f%.png}" >/dev/null 2>&1; done'
}
read -r tp_time tp_mem < <(measure /dev/null bash -c "$(tess_book)" "$work/t-book" "$inputs/book.pdf")
read -r tp1_time _ < <(OMP_THREAD_LIMIT=1 measure /dev/null bash -c "$(tess_book)" "$work/t1-book" "$inputs/book.pdf")
for n in $(seq 1 20); do
  printf '%s %s\n' "$inputs/$(printf 'page-%02d' "$n").txt" "$(ls "$work"/t-book/p-*"$(printf '%02d' "$n")".txt)"
done >"$work/t-book.list"
read -r qp_mean qp_worst < <(cer_summary "$work/q-book.list")
read -r tp_mean tp_worst < <(cer_summary "$work/t-book.list")
python3 - 20 "$qp_time" "$tp_time" "$tp1_time" "$qp_mem" "$tp_mem" <<'PY'
import sys
pages, q, t, t1, qm, tm = (float(x) for x in sys.argv[1:])
best = min(t, t1)
print(f"quillion --file   {q:7.1f} s  {pages / q:5.2f} pages/s  peak {qm:.0f} MB")
print(f"pdftoppm+tesseract{t:7.1f} s  {pages / t:5.2f} pages/s  peak {tm:.0f} MB (its default threads)")
print(f"  with OMP=1      {t1:7.1f} s  {pages / t1:5.2f} pages/s")
print(f"time ratio quillion / faster tesseract: {q / best:.2f}")
PY
echo "CER quillion mean $qp_mean % worst $qp_worst %; tesseract mean $tp_mean % worst $tp_worst %"
