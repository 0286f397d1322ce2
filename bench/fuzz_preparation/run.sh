#!/usr/bin/env bash
# Builds the picture preparation fuzzer with clang and runs it.
#   bench/fuzz_preparation/run.sh [seconds] [build folder]
# Needs clang and its runtime (Debian: apt-get install clang libclang-rt-14-dev) and, for
# the picture file seeds, ImageMagick's convert (without it the seeds are the raw pictures
# only). The corpus is kept in <build folder>/corpus_preparation between runs; crashes land
# in <build folder>/artifacts_preparation.
set -eu
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=${2:-$source_dir/build-fuzz}

command -v clang++ >/dev/null || { echo "clang++ is missing" >&2; exit 1; }
cmake -S "$source_dir" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLION_BUILD_FUZZERS=ON -DQUILLION_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_preparation -j2

corpus=$build/corpus_preparation
artifacts=$build/artifacts_preparation
mkdir -p "$corpus" "$artifacts"
# Seeds, raw pictures: the first bytes are options, scale, dpi, threshold, format, width - 1
# and height - 1 (see ReadRun and ReadPicture in fuzz_preparation.cpp), then a colour table
# where the format has one, then pixels. Dark text on light, light on dark, a flat picture,
# indexed, grey and mono ones.
seed() { printf "$2" >"$corpus/$1.seed"; }
stripes() { head -c "$1" /dev/zero | tr '\0' "$2"; }
seed rgb32-text '\027\000\040\177\003\057\017'"$(stripes 64 '\377')$(stripes 8 '\000')$(stripes 56 '\377')"
seed rgb32-dark '\027\000\100\177\003\057\017'"$(stripes 64 '\040')$(stripes 8 '\350')$(stripes 56 '\040')"
seed argb-flat '\017\001\000\177\004\007\007'"$(stripes 16 '\200')"
seed indexed '\027\002\040\177\002\037\017\002\377\377\377\377\377\000\000\000'"$(stripes 32 '\000')$(stripes 4 '\001')"
seed grey '\027\000\040\177\027\037\037'"$(stripes 40 '\377')$(stripes 3 '\000')$(stripes 40 '\377')"
seed mono '\007\000\040\177\000\037\007\002\377\000\000\000\377\377\377\377'"$(stripes 8 '\125')"
# Picture files as the clipboard hands them over, where ImageMagick is there.
if command -v convert >/dev/null && convert -version 2>/dev/null | grep -q ImageMagick; then
  for format in png bmp gif jpg ppm pgm pbm xpm tga ico tiff webp; do
    convert -size 16x12 xc:white -fill black -draw 'rectangle 3,3 9,8' -depth 8 \
      "$format:$corpus/file.$format.seed" 2>/dev/null || true
  done
fi

export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$source_dir/tools/lsan.supp:print_suppressions=0}
cd "$build"
exec ./bench/fuzz_preparation/fuzz_preparation -max_total_time="$seconds" -max_len=16384 \
  -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"
