#!/usr/bin/env bash
# Screens read three ways, case by case: by the whole program as a user's drag reads them,
# and by two one-line pipelines of the command-line programs on the same rectangle of the
# same screen. See README.md beside this script.
# Usage: bench/screens/run.sh [--set peers|toolkit|all] [--bin PATH] [--env NAME=VALUE]...
#        [--only TEXT] [--jobs N] [--keep DIR] [--tsv PATH] [--show-errors]
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

usage() {
  sed -n 's/^# \{0,1\}//; 2,6p' "$0" >&2
  exit 2
}
set_name=all bin=$root/build/app/quillion only='' jobs=4 keep='' tsv='' show_errors=0
envs=()
while [ $# -gt 0 ]; do
  case $1 in
  --set) set_name=${2:-}; shift 2 || usage ;;
  --bin) bin=${2:-}; shift 2 || usage ;;
  --env) envs+=("${2:-}"); shift 2 || usage ;;
  --only) only=${2:-}; shift 2 || usage ;;
  --jobs) jobs=${2:-}; shift 2 || usage ;;
  --keep) keep=${2:-}; shift 2 || usage ;;
  --tsv) tsv=${2:-}; shift 2 || usage ;;
  --show-errors) show_errors=1; shift ;;
  -h | --help) usage ;;
  *) echo "unknown argument: $1" >&2; usage ;;
  esac
done
case $set_name in peers | toolkit | all) ;; *) echo "--set takes peers, toolkit or all" >&2; exit 2 ;; esac
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "--jobs takes a count of 1 or more" >&2; exit 2; }
for e in "${envs[@]}"; do
  [[ $e =~ ^[A-Za-z_][A-Za-z0-9_]*= ]] || { echo "--env takes NAME=VALUE, not '$e'" >&2; exit 2; }
done
[ -x "$bin" ] || { echo "no Quillion binary at $bin (build it, or give --bin)" >&2; exit 1; }
QUILLION_BIN=$(realpath "$bin")

missing=()
for tool in Xvfb openbox xdotool xclip xprop xwininfo display import convert compare tesseract python3; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "missing tools: ${missing[*]}" >&2
  exit 1
fi
if [ "$set_name" != peers ]; then
  # Says which of the toolkit set's packages are missing, with the line that installs them.
  "$here/scenes/check.sh" || exit 1
fi

if [ -n "$keep" ]; then
  work=$(realpath -m "$keep")
  mkdir -p "$work" || exit 1
else
  work=$(mktemp -d /tmp/quillion-screens.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
rm -rf "$work/cases"
mkdir -p "$work/cases"
[ -n "$tsv" ] || tsv=${keep:+$work/results.tsv}
[ -n "$tsv" ] || tsv=$PWD/screens-results.tsv

# The peers' pictures are read where they lie; each is put at 0,0 on a dark cyan screen.
if [ "$set_name" != toolkit ]; then
  peers=${QUILLION_PEERS_DIR:-$root/../shared/screens-peers}
  [ -f "$peers/manifest.tsv" ] || { echo "no manifest.tsv in $peers (set QUILLION_PEERS_DIR)" >&2; exit 1; }
  while IFS=$'\t' read -r id png lang _ _ _ x y w h gt; do
    [ "$id" = id ] && continue
    [ -n "$only" ] && [[ $id != *"$only"* ]] && continue
    c=$work/cases/$id
    mkdir -p "$c"
    convert -size 1920x1080 xc:'#008080' "$peers/$png" -geometry +0+0 -composite \
      -alpha off -depth 8 "PNG24:$c/screen.png" || { echo "$id: cannot compose $png" >&2; continue; }
    printf '%s peers %s %s %s %s %s\n' "$id" "$lang" "$x" "$y" "$w" "$h" >"$c/case.tsv"
    cp "$peers/$gt" "$c/gt.txt"
  done <"$peers/manifest.tsv"
fi

# The toolkit scenes are drawn now, by the toolkits themselves, on a display of their own.
if [ "$set_name" != peers ]; then
  # The Noto fonts reach the scene programs alone (see scenes/fonts.sh), never Quillion.
  fonts=$("$here/scenes/fonts.sh" "${XDG_CACHE_HOME:-$HOME/.cache}/quillion-bench-fonts") || exit 1
  echo "drawing the toolkit scenes..." >&2
  FONTCONFIG_FILE=$fonts QUILLION_BIN=$QUILLION_BIN QUILLION_SCREEN=1920x1080x24 \
    SCENES_OUT=$work/cases SCENES_ONLY=$only SCENES_JOBS=$jobs \
    "$root/tests/x11/with-display.sh" "$here/scenes/make.sh" || exit 1
fi

count=$(find "$work/cases" -mindepth 1 -maxdepth 1 -type d | wc -l)
[ "$count" -gt 0 ] || { echo "no case matches" >&2; exit 1; }
for c in "$work"/cases/*/; do
  printf '%s\n' "${envs[@]}" | grep -v '^$' >"$c/env.list"
done
echo "reading $count cases, $jobs at a time..." >&2
export QUILLION_BIN QUILLION_SCREEN=1920x1080x24
unset QT_SCALE_FACTOR
find "$work/cases" -mindepth 1 -maxdepth 1 -type d | sort |
  xargs -P "$jobs" -I{} sh -c '"$1" "$2" "$3" >"$3/run.log" 2>&1; echo "  done: $(basename "$3")" >&2' _ \
    "$root/tests/x11/with-display.sh" "$here/case.sh" {}

args=("$work/cases" --tsv "$tsv")
[ $show_errors = 1 ] && args+=(--show-errors)
python3 "$here/score.py" "${args[@]}"
echo "per-case figures: $tsv" >&2
