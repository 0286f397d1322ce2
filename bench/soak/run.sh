#!/usr/bin/env bash
# A long run of one Quillion: SCANS scans (500 by default), a region selection and the
# picture on the clipboard taking turns, each started from the command line with --print as
# a script would. Resident memory after scans 1, 100 and the last, and the time a scan takes
# at the start and at the end, on the test suite's private Xvfb display with openbox.
# SOAK_KIND=region or clipboard: scans of that kind alone.
# Usage: bench/soak/run.sh <path to the quillion binary> [scans]
set -u
here=$(cd "$(dirname "$0")" && pwd)
QUILLION_BIN=$(realpath "${1:?usage: run.sh <quillion binary> [scans]}")
SCANS=${2:-500}
for tool in display convert xclip xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
export QUILLION_BIN SCANS SOAK_KIND=${SOAK_KIND:-} QUILLION_SCREEN=1280x800x24
exec "$here/../../tests/x11/with-display.sh" "$here/measure.sh"
