#!/usr/bin/env bash
# check_desktop_file.sh <desktop-file-validate> <file>: errors and warnings both fail;
# hints are only advice.
set -u
out=$("$1" --no-hints "$2" 2>&1)
rc=$?
[ -n "$out" ] && echo "$out"
[ $rc -eq 0 ] && [ -z "$out" ] || { echo "FAIL: $2 is not a clean desktop entry" >&2; exit 1; }
echo "PASS: $2"
