#!/usr/bin/env bash
# Configures (once) and builds Velmora into build/. Extra arguments go to CMake's configure step.
# The compiler cache and its settings for this project come from cmake/build_loop.cmake. The build
# runs one job per core unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise (a machine shared with
# other builds). Everything is built (the tests and benchmarks included) unless VELMORA_TARGETS
# names the targets to build, separated by blanks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"

if [ ! -f "$build/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
targets=()
if [ -n "${VELMORA_TARGETS:-}" ]; then
  read -r -a names <<<"$VELMORA_TARGETS"
  targets=(--target "${names[@]}")
fi
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
