#!/usr/bin/env bash
# check_desktop_file.sh <desktop-file-validate> <file>: errors and warnings both fail;
# hints are only advice. The entry must also offer the three sources as actions.
set -u
out=$("$1" --no-hints "$2" 2>&1)
rc=$?
[ -n "$out" ] && echo "$out"
[ $rc -eq 0 ] && [ -z "$out" ] || { echo "FAIL: $2 is not a clean desktop entry" >&2; exit 1; }

# value <group> <key>: the value of one key in one group of the entry.
value() {
  awk -v g="[$1]" -v k="$2=" '$0 == g {f = 1; next} /^\[/ {f = 0}
    f && index($0, k) == 1 {print substr($0, length(k) + 1)}' "$file"
}
file=$2
actions=";$(value 'Desktop Entry' Actions)"
for pair in Region:--region Window:--window Clipboard:--clipboard; do
  action=${pair%%:*} option=${pair#*:}
  [[ $actions == *";$action;"* ]] || { echo "FAIL: Actions does not list $action" >&2; exit 1; }
  exec_line=$(value "Desktop Action $action" Exec)
  [ "$exec_line" = "quillion $option" ] ||
    { echo "FAIL: action $action runs '$exec_line', not 'quillion $option'" >&2; exit 1; }
done
echo "PASS: $2"
