#!/usr/bin/env bash
# Builds the command-message fuzzer with clang and runs it.
#   bench/fuzz_command_message/run.sh [seconds] [build folder]
# Needs clang and its runtime (Debian: apt-get install clang libclang-rt-14-dev).
# The corpus starts from a few well-formed frames of every kind and is kept in
# <build folder>/corpus_command_message between runs; crashes land in
# <build folder>/artifacts_command_message.
set -eu
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=${2:-$source_dir/build-fuzz}

command -v clang++ >/dev/null || { echo "clang++ is missing" >&2; exit 1; }
cmake -S "$source_dir" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLION_BUILD_FUZZERS=ON -DQUILLION_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_command_message -j2

corpus=$build/corpus_command_message
artifacts=$build/artifacts_command_message
mkdir -p "$corpus" "$artifacts"
# Seeds: one frame of each kind, a frame at the request limit and two frames back to back.
seed() { printf "$2" >"$corpus/$1.seed"; }
seed activate 'QLNC\001\001\005\000\000\000token'
seed activate-empty 'QLNC\001\001\000\000\000\000'
seed scan 'QLNC\001\002\002\000\000\000\001\000'
seed scan-print 'QLNC\001\002\002\000\000\000\003\001'
seed accepted 'QLNC\001\020\000\000\000\000'
seed busy 'QLNC\001\021\000\000\000\000'
seed text 'QLNC\001\022\014\001\000\000'"$(head -c 268 /dev/zero | tr '\0' 'w')"
seed no-text 'QLNC\001\023\000\000\000\000'
seed activate-limit 'QLNC\001\001\000\001\000\000'"$(head -c 256 /dev/zero | tr '\0' 't')"
seed two-frames 'QLNC\001\020\000\000\000\000QLNC\001\022\002\000\000\000hi'

cd "$build"
exec ./bench/fuzz_command_message/fuzz_command_message -max_total_time="$seconds" -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"
