#!/usr/bin/env bash
# Builds the settings fuzzer with clang and runs it.
#   bench/fuzz_settings/run.sh [seconds] [build folder]
# Needs clang and its runtime (Debian: apt-get install clang libclang-rt-14-dev).
# The corpus starts from a few settings files as the program writes them and as a hand
# may leave them, and is kept in <build folder>/corpus_settings between runs; crashes land
# in <build folder>/artifacts_settings.
set -eu
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=${2:-$source_dir/build-fuzz}

command -v clang++ >/dev/null || { echo "clang++ is missing" >&2; exit 1; }
cmake -S "$source_dir" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLION_BUILD_FUZZERS=ON -DQUILLION_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_settings -j2

corpus=$build/corpus_settings
artifacts=$build/artifacts_settings
mkdir -p "$corpus" "$artifacts"
# Seeds: the file as the program writes it, hand edits (blanks, a list, junk, numbers at
# and past the int limits, sections twice), QSettings' own spellings, and a foreign file.
seed() { printf "$2" >"$corpus/$1.seed"; }
seed written '[Settings]\nShowDialog=0\nShowWelcome=1\nLanguages=deu+eng\nLineBreaks=paragraphs\n\n[WindowPos]\nX=120\nY=80\n'
seed hand-edited '; edited\n[Settings]\nLanguages = fra + eng + script/Latin \nLineBreaks= Single \nShowWelcome=0x1\n[WindowPos]\nX=+1500\nY=  -7\n'
seed list '[Settings]\nLanguages=eng,deu\nLineBreaks="keep"\n'
seed limits '[WindowPos]\nX=2147483647\nY=2147483600\n[Settings]\nShowDialog=-2147483648\n'
seed past-limits '[WindowPos]\nX=99999999999\nY=1e3\n[Settings]\nShowDialog=9223372036854775808\n'
seed twice '[Settings]\nLanguages=../../etc+eng\n[Settings]\nLanguages=chi_sim+chi_tra_vert\n[settings]\nShowDialog=1\n'
seed variants '[Settings]\nLanguages=@String(deu)\nLineBreaks=@ByteArray(single)\nShowDialog=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n[WindowPos]\nX=@Point(1 2)\n'
seed escapes '[%%U0053ettings]\nLanguages=\\x65ng\\n+deu\nShowDialog=\\"1\\"\n[General]\nSettings%%2FShowWelcome=0\n'
seed foreign 'PNG\032\000\000\000[Settings]\nShowDialog=1\n'
seed grown '\177[Settings]\nShowDialog=1\n'

export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$source_dir/tools/lsan.supp:print_suppressions=0}
cd "$build"
exec ./bench/fuzz_settings/fuzz_settings -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"
