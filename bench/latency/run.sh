#!/usr/bin/env bash
# Time from the mouse release that ends a selection to the text on the clipboard, for a
# paragraph of five lines, against the pipeline a user would script for the same region:
#   import -window root -crop WxH+X+Y png:- | tesseract stdin stdout | xclip -selection clipboard
# Both run on the same private Xvfb display with openbox (the test suite's), one after the
# other, RUNS times.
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
