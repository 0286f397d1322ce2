#!/usr/bin/env bash
# Formats every C++ source the project tracks with clang-format (the style in .clang-format).
#   tools/format.sh          formats the files in place
#   tools/format.sh --check  changes nothing; lists the files that differ and fails if any do
set -eu
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
case "${1:-}" in
  --check)
    off=()
    for file in "${files[@]}"; do
      clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || off+=("$file")
    done
    if [ ${#off[@]} -gt 0 ]; then
      echo "not formatted as .clang-format says (tools/format.sh formats them):" >&2
      printf '  %s\n' "${off[@]}" >&2
      exit 1
    fi
    echo "format: ${#files[@]} files as .clang-format says"
    ;;
  "") clang-format -i "${files[@]}" ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
