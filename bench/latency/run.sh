#!/usr/bin/env bash
# Time from the mouse release that ends a selection to the text on the clipboard, for a
# paragraph of five lines, against the pipeline a user would script for the same region:
#   import -window root -crop WxH+X+Y png:- | tesseract stdin stdout | xclip -selection clipboard
# Quillion is timed after two kinds of drag: a quick one, released straight after the last
# move, and a hand's, about 300 ms of moves and a rest of 150-250 ms with the button held
# before the release. All three run on the same private Xvfb display with openbox (the test
# suite's), one after the other, RUNS times.
# Usage: bench/latency/run.sh <path to the quillion binary> [runs]
set -u
here=$(cd "$(dirname "$0")" && pwd)
QUILLION_BIN=$(realpath "${1:?usage: run.sh <quillion binary> [runs]}")
RUNS=${2:-7}
for tool in display import convert tesseract; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
export QUILLION_BIN RUNS QUILLION_SCREEN=1280x800x24
exec "$here/../../tests/x11/with-display.sh" "$here/measure.sh"
