#!/usr/bin/env bash
# Builds the version-block fuzzer with clang and runs it.
#   bench/fuzz_version_info/run.sh [seconds] [build folder]
# Needs clang and its runtime (Debian: apt-get install clang libclang-rt-14-dev).
# The corpus starts from the quillion binary itself and a few small ELF files, and is
# kept in <build folder>/corpus between runs; crashes land in <build folder>/artifacts.
set -eu
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=${2:-$source_dir/build-fuzz}

command -v clang++ >/dev/null || { echo "clang++ is missing" >&2; exit 1; }
cmake -S "$source_dir" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLION_BUILD_FUZZERS=ON -DQUILLION_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_version_info -j2

mkdir -p "$build/corpus" "$build/artifacts"
# Seeds: the version block compiled on its own (64- and, where possible, 32-bit ELF)
# and a few small ELF objects of the system.
for bits in 64 32; do
  clang++ -std=c++20 -O1 -g0 -m$bits -DQUILLION_VERSION_STRING='"2.0.1.101"' \
    -c "$source_dir/app/VersionBlock.cpp" -o "$build/corpus/versionblock$bits.seed" 2>/dev/null || true
done
for seed in /usr/lib/x86_64-linux-gnu/crti.o /usr/lib/x86_64-linux-gnu/crtn.o; do
  [ -f "$seed" ] && cp -n "$seed" "$build/corpus/$(basename "$seed").seed" 2>/dev/null || true
done

cd "$build"
exec ./bench/fuzz_version_info/fuzz_version_info -max_total_time="$seconds" -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$build/corpus"
