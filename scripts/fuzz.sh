#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and UndefinedBehaviorSanitizer on)
# into build-fuzz/ and runs each one from its seed corpus in fuzz/corpus/ for a few seconds:
#   scripts/fuzz.sh [seconds per target, default 5] [target ...]
# e.g. scripts/fuzz.sh 600 row_readers for a ten-minute search of one target. What a search adds to a
# corpus stays in build-fuzz/corpus/; an input that fails a check is kept in build-fuzz/findings/ and
# fails this script: copy it into fuzz/regressions/<target>/, where the tests replay it, and mend.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-5}"
shift || true

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target velmora_fuzzers --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for corpus in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi

# A leak check after every input would report the caches Qt fills once per process.
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
failed=0
for name in "${targets[@]}"; do
  work="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$work" "$findings"
  log="$findings/last-run.log"
  if "$build/bin/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
      "$work" "$root/fuzz/corpus/$name" "$root/fuzz/regressions/$name" >"$log" 2>&1; then
    executed="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    echo "fuzz_$name: ${executed:-?} inputs in ${seconds} s, every check held"
  else
    echo "fuzz_$name: FAILED, see $log; the input is in $findings/" >&2
    grep -E 'fuzz check failed|ERROR: |SUMMARY' "$log" | head -5 >&2 || true
    failed=1
  fi
done
exit "$failed"
