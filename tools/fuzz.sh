#!/usr/bin/env bash
# Builds the four libFuzzer targets with clang in ./build-fuzz and runs each for a while.
#   tools/fuzz.sh [seconds per target, default 30]
# Fails when any target finds a crash, a sanitizer error, a leak, a hang or runs out of
# memory; the input that did it lands in build-fuzz/artifacts_<target>/ and its log in
# build-fuzz/fuzz-<target>.log. Each target's corpus grows in build-fuzz between runs.
# Needs clang and its runtime: apt-get install clang libclang-rt-14-dev (and llvm for
# symbolised stack traces).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=$PWD/build-fuzz
targets=(command_message version_info settings preparation)

command -v clang++ >/dev/null || { echo "clang++ is missing" >&2; exit 1; }
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLION_BUILD_FUZZERS=ON -DQUILLION_BUILD_TESTS=OFF -DQUILLION_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" \
  $(printf -- '--target fuzz_%s ' "${targets[@]}")

export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}
failed=()
summary=()
for target in "${targets[@]}"; do
  log=$build/fuzz-$target.log
  echo "== fuzz_$target: $seconds s"
  status=0
  # Each run.sh configures again (a no-op here), lays its seeds and runs its fuzzer.
  bench/fuzz_$target/run.sh "$seconds" "$build" >"$log" 2>&1 || status=$?
  # libFuzzer's last status line: runs, edges covered ("cov"), features, corpus.
  done_line=$(grep -aE '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
  stat() { grep -a "stat::$1" "$log" | tail -1 | awk '{print $2}' || true; }
  runs=$(stat number_of_executed_units)
  speed=$(stat average_exec_per_sec)
  peak=$(stat peak_rss_mb)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$done_line")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$done_line")
  corp=$(sed -nE 's/.* corp: ([0-9]+\/[0-9a-zA-Z]+).*/\1/p' <<<"$done_line")
  line=$(printf 'fuzz_%-16s runs %-8s exec/s %-6s edges %-6s features %-6s corpus %-12s rss %s MB' \
    "$target" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "${peak:-?}")
  if [ "$status" -ne 0 ]; then
    failed+=("fuzz_$target")
    line="$line  FAILED (exit $status)"
    # What it found, and where the input is.
    grep -aE 'ERROR:|SUMMARY:|runtime error|Test unit written|==[0-9]+==' "$log" | head -20 >&2 || true
    # The stack of the fault and the input itself, so that a fault found on another machine
    # (CI's) can be replayed here: base64 -d >crash && ./fuzz_<target> crash.
    grep -aE '^[[:space:]]*#[0-9]+ 0x[0-9a-f]+ in ' "$log" | head -30 >&2 || true
    for artifact in $(sed -nE 's/.*Test unit written to ([^ ]+).*/\1/p' "$log"); do
      [ -f "$artifact" ] || continue
      echo "input ($(wc -c <"$artifact") bytes), base64:" >&2
      base64 -w 100 "$artifact" | head -c 30000 >&2
      echo >&2
    done
  fi
  echo "$line"
  summary+=("$line")
done

echo
echo "== fuzzing: $seconds s per target"
printf '%s\n' "${summary[@]}"
echo "fuzzers: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (logs: $build/fuzz-<target>.log)" >&2
  exit 1
fi
