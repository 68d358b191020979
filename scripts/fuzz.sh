#!/usr/bin/env bash
# The fuzz stage of CI: builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer and
# UBSan into build-fuzz/ (or $ZEL_FUZZ_BUILD_DIR), only they and the libraries they link, and runs
# each for a bounded time ($ZEL_FUZZ_SECONDS, 10 unless set), as many at once as there are cores.
# Each run starts from the target's seed corpus and regressions (read only; new inputs go to a
# scratch folder), with its dictionary when fuzz/dict/ has one. A crash, a leak (but those
# fuzz/lsan.supp names: allocations libraries make once), undefined behaviour, a time-out of one
# input (10 s), more than $ZEL_FUZZ_RSS_MB MiB of memory (1024 unless set, so that an input that
# makes the parser allocate far beyond its size fails) or a run that outlasts its time by two
# minutes (a hang outside any one input: at start-up or exit) fails the stage; the input that did
# it is kept in build-fuzz/fuzz-failures/<target>/ and the run's log is printed.
# A found input, once its fault is fixed, goes into fuzz/regressions/<target>/. With --build-only it
# only builds.
set -euo pipefail
build_only=false
[ "${1:-}" = --build-only ] && build_only=true
cd "$(dirname "$0")/.."
build=${ZEL_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${ZEL_FUZZ_SECONDS:-10}
rss=${ZEL_FUZZ_RSS_MB:-1024}
# JUCE, never instrumented here, is the main build's when that has compiled it
# (scripts/juce-library.sh).
juce=$(./scripts/juce-library.sh)
if [ ! -f "$build/build.ninja" ] || ! grep -qxF "ZEL_JUCE_LIBRARY:FILEPATH=$juce" "$build/CMakeCache.txt"; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_DEBUG_INFO=lines \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZEL_FUZZ=ON "-DZEL_JUCE_LIBRARY=$juce"
fi
cmake --build "$build" -j "$(nproc)" --target fuzz_targets
"$build_only" && exit 0

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zel-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures="$build/fuzz-failures"
rm -rf "$failures"

run_target() {
  local name=$1
  local program="$build/fuzz/fuzz_$name"
  local options=(-max_total_time="$seconds" -rss_limit_mb="$rss" -timeout=10 -print_final_stats=1
                 -artifact_prefix="$failures/$name/")
  [ -f "fuzz/dict/$name.dict" ] && options+=(-dict="fuzz/dict/$name.dict")
  mkdir -p "$scratch/$name" "$scratch/$name.tmp" "$failures/$name"
  # The targets' private HOME folders go into the scratch folder too.
  if TMPDIR="$scratch/$name.tmp" LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp" \
      timeout --kill-after=10 "$((seconds + 120))" \
      "$program" "${options[@]}" "$scratch/$name" "fuzz/corpus/$name" "fuzz/regressions/$name" \
      >"$scratch/$name.log" 2>&1; then
    echo "fuzz $name: $(grep -o 'number_of_executed_units: [0-9]*' "$scratch/$name.log" | grep -o '[0-9]*') runs, no failure"
    rmdir "$failures/$name"
  else
    local status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
      echo "fuzz $name: FAILED: the run outlasted its $seconds s by two minutes (a hang outside one input)"
    else
      echo "fuzz $name: FAILED (input kept in $failures/$name/)"
    fi
    tail -60 "$scratch/$name.log"
    return 1
  fi
}

targets=()
for program in "$build"/fuzz/fuzz_*; do
  targets+=("${program##*/fuzz_}")
done
status=0
running=0
for name in "${targets[@]}"; do
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit "$status"
