#!/usr/bin/env bash
# Keeps the program's sources small enough to read: no function over 60 lines and no file
# over 600 lines in the folders that make up the program (tests and benchmarks are free).
#   tools/shape.sh [build folder]   lists the longest functions and files; fails over a limit
# Function lengths come from clang-tidy's readability-function-size, which needs the build
# folder's compile_commands.json (the folder is configured with it when it has none).
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
max_function=60
max_file=600
folders=(app control capture recognition about vob res engine platform)
command -v clang-tidy >/dev/null || { echo "clang-tidy is not installed" >&2; exit 2; }
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi
mapfile -t sources < <(git ls-files "${folders[@]/%//*.cpp}")
mapfile -t all < <(git ls-files "${folders[@]/%//*.cpp}" "${folders[@]/%//*.h}")

# Every function clang-tidy measures at a threshold of one line, as "lines file:line name".
config="{CheckOptions: [{key: readability-function-size.LineThreshold, value: 1}]}"
lengths=$(printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc 2>/dev/null || echo 2)" -n 4 clang-tidy -p "$build" --quiet \
    -checks='-*,readability-function-size' -config="$config" \
    -header-filter="^$PWD/($(IFS='|'; echo "${folders[*]}"))/" 2>/dev/null |
  awk -v root="$PWD/" '
    /warning: function .* exceeds/ {
      where = $1; sub(/:[0-9]+:$/, "", where); sub(root, "", where)
      name = $0; sub(/^[^'\'']*'\''/, "", name); sub(/'\''.*/, "", name)
    }
    /note: [0-9]+ lines including/ { for (i = 1; i <= NF; ++i) if ($i == "lines") print $(i - 1), where, name }
  ' | sort -u | sort -rn)

# clang-tidy that cannot parse a file measures nothing in it; a check that saw no function
# would pass for the wrong reason.
if [ "$(wc -l <<<"$lengths")" -lt "${#sources[@]}" ]; then
  echo "clang-tidy measured $(wc -l <<<"$lengths") functions in ${#sources[@]} files: is $build built?" >&2
  exit 2
fi
echo "longest functions (limit $max_function lines):"
head -10 <<<"$lengths" | awk '{ printf "  %4d  %s  %s\n", $1, $2, $3 }'
echo "longest files (limit $max_file lines):"
wc -l "${all[@]}" | grep -v ' total$' | sort -rn | head -10 | awk '{ printf "  %4d  %s\n", $1, $2 }'

status=0
over=$(awk -v limit=$max_function '$1 > limit' <<<"$lengths")
if [ -n "$over" ]; then
  echo "functions over $max_function lines:" >&2
  awk '{ printf "  %4d  %s  %s\n", $1, $2, $3 }' <<<"$over" >&2
  status=1
fi
big=$(wc -l "${all[@]}" | grep -v ' total$' | awk -v limit=$max_file '$1 > limit')
if [ -n "$big" ]; then
  echo "files over $max_file lines:" >&2
  echo "$big" >&2
  status=1
fi
exit $status
