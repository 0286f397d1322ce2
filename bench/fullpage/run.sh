#!/usr/bin/env bash
# A whole screen of dense text (1920x1080, three columns of paragraphs at 13-16 px, dark on
# light and light on dark) read three ways, RUNS times in turn on the test suite's private
# Xvfb display with openbox:
#   (a) the page as a PNG on the clipboard, `quillion --clipboard --print` handed to the
#       running Quillion, timed from its start to its exit;
#   (b) the page shown full screen, `quillion --region --print`, a drag from corner to
#       corner, timed from the mouse release to the exit of the --print command;
#   (c) `tesseract page.png stdout`, with its default threads and with OMP_THREAD_LIMIT=1.
# Besides: the character error rate of each, Quillion's peak resident memory during (a) and
# (b), its idle resident memory with the model loaded, and how long the clipboard text it
# owns takes to reach `xclip -o` while it reads a page.
# Usage: bench/fullpage/run.sh <path to the quillion binary> [runs] [folder to keep the readings]
set -u
here=$(cd "$(dirname "$0")" && pwd)
QUILLION_BIN=$(realpath "${1:?usage: run.sh <quillion binary> [runs] [keep folder]}")
RUNS=${2:-5}
KEEP=${3:+$(realpath -m "$3")}
for tool in display import convert identify compare tesseract python3 xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
# The command-line program is run with its default threads as well as with one.
unset QT_SCALE_FACTOR
export QUILLION_BIN RUNS KEEP QUILLION_SCREEN=1920x1080x24
exec "$here/../../tests/x11/with-display.sh" "$here/measure.sh"
