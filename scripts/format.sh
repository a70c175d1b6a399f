#!/usr/bin/env bash
# Formats every C++ source of the project in place with the .clang-format at the root (after a
# merge, say). scripts/check-format.sh, run by the test command, fails on any difference.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/cxx-sources.sh
source "$root/scripts/cxx-sources.sh"
cxx_sources "$root" | xargs -0 -P "$(nproc)" -n 20 clang-format -i
