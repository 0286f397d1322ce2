#!/usr/bin/env bash
# Time from starting `quillion --region` (what a keyboard shortcut runs) until the selection
# overlay is on the screen, (a) with Quillion already running, where the request goes over
# its command channel, and (b) from a cold start, with no Quillion running. Both are taken
# in turn in each of RUNS rounds, on the test suite's private Xvfb display with openbox.
# The figure includes the process start of `quillion --region` (with its one re-execution
# to set the OpenMP thread limit), for (b) loading the OCR engine and creating the dialog,
# the 500 ms the region source waits for the dialog to leave the screen, the screen
# snapshot, and the window manager mapping the overlay; it ends when the overlay is a
# viewable window over the whole work area (drawn or not), seen by polling about every
# 13 ms (so up to one poll late). A first, unmeasured round fills the caches. A third
# series in each round times the key that the running Quillion has grabbed itself
# (Shortcut=Ctrl+Alt+K, pressed with xdotool), where no process of Quillion's starts.
# Usage: bench/shortcut_latency/run.sh <path to the quillion binary> [runs]
set -u
here=$(cd "$(dirname "$0")" && pwd)
QUILLION_BIN=$(realpath "${1:?usage: run.sh <quillion binary> [runs]}")
RUNS=${2:-7}
command -v xwininfo >/dev/null || { echo "missing tool: xwininfo" >&2; exit 1; }
# A shortcut's command starts without the limit the program sets for itself.
unset OMP_THREAD_LIMIT QT_SCALE_FACTOR
export QUILLION_BIN RUNS QUILLION_SCREEN=1280x800x24
exec "$here/../../tests/x11/with-display.sh" "$here/measure.sh"
