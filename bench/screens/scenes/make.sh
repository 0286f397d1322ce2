#!/usr/bin/env bash
# Draws the toolkit scenes into $SCENES_OUT/<id>/, on the display that
# tests/x11/with-display.sh made for it (GTK and xterm show real windows there; Chromium,
# LibreOffice and Qt draw offscreen, several at a time). SCENES_ONLY keeps the cases whose id
# contains it; SCENES_JOBS is how many offscreen scenes are drawn at once.
set -u
here=$(cd "$(dirname "$0")" && pwd)
out=${SCENES_OUT:?}
only=${SCENES_ONLY:-}
jobs=${SCENES_JOBS:-4}
python=/usr/bin/python3
mkdir -p "$out"

# make <id>: one scene; a scene that cannot be drawn is named and left out.
make_one() {
  if ! "$python" "$here/scenes.py" make "$1" "$out/$1" 2>"$out/$1.err"; then
    echo "scene $1 could not be drawn: $(tail -n3 "$out/$1.err")" >&2
    rm -rf "${out:?}/$1"
  fi
  rm -f "$out/$1.err"
}
export -f make_one
export out here python

list=$("$python" "$here/scenes.py" list) || exit 1
offscreen=$(awk -v o="$only" '$2 == "offscreen" && index($1, o) {print $1}' <<<"$list")
display=$(awk -v o="$only" '$2 == "display" && index($1, o) {print $1}' <<<"$list")
[ -n "$offscreen" ] && xargs -P "$jobs" -I{} bash -c 'make_one "$1"' _ {} <<<"$offscreen"
for id in $display; do
  make_one "$id"
done

# The Qt widgets, drawn offscreen by a program of the build.
qt=${QUILLION_QT_SCENES:-$(dirname "$QUILLION_BIN")/../bench/screens/bench_screens_qt}
if [ -x "$qt" ]; then
  # (The offscreen platform says of every menu that it cannot raise it or grab the keyboard.)
  QT_QPA_PLATFORM=offscreen "$qt" --only "$only" "$out" 2> >(grep -v "This plugin does not support" >&2) ||
    echo "the Qt scenes could not be drawn" >&2
else
  echo "no $qt: the Qt scenes are left out (build the project first)" >&2
fi
exit 0
