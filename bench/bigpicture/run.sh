#!/usr/bin/env bash
# Very large pictures on the clipboard: peak resident memory and time of Quillion reading
# them, and its answer to one beyond the size it reads, on the test suite's private Xvfb
# display with openbox.
#   (a) 8000x6000: the full-page benchmark's page (three columns of 13-16 px text) tiled;
#   (a') the same with 16 bits a channel;
#   (b) 20000x300: one long strip of text lines;
#   (c) 10000x6000 (60 megapixels, beyond the limit): the message must come, nothing read.
# Besides: idle resident memory after the start, after the readings, and once the engine
# has let its second instance and the pages' memory go (30 s after the last scan).
# Usage: bench/bigpicture/run.sh <path to the quillion binary>
set -u
here=$(cd "$(dirname "$0")" && pwd)
QUILLION_BIN=$(realpath "${1:?usage: run.sh <quillion binary>}")
for tool in convert xclip xdotool python3; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
export QUILLION_BIN QUILLION_SCREEN=1920x1080x24
exec "$here/../../tests/x11/with-display.sh" "$here/measure.sh"
