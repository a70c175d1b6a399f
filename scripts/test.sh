#!/usr/bin/env bash
# Installs what is missing, builds Velmora with its tests and runs every test, headless.
# One test per core unless CTEST_PARALLEL_LEVEL says otherwise.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

# The layers: no include line crosses one (reads the sources only, before the build).
"$root/scripts/check-layers.sh"

# The formatting: every C++ source as .clang-format makes it (scripts/format.sh fixes it).
"$root/scripts/check-format.sh"

"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
cd "$root/build"
ctest --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"

# Hardening, a step of its own: the suite again under the sanitizers, then every fuzz target for a
# few seconds from its seed corpus.
"$root/scripts/test-sanitized.sh"
"$root/scripts/fuzz.sh"
