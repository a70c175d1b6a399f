#!/usr/bin/env bash
# Fails, naming each file, when a C++ source differs from what .clang-format makes of it
# (scripts/format.sh formats them). Reads the sources only; takes about a second.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/cxx-sources.sh
source "$root/scripts/cxx-sources.sh"
files="$(cxx_sources "$root" | xargs -0 -P "$(nproc)" -n 20 clang-format --dry-run 2>&1 |
  grep -oE '^/.+\.(h|cpp):[0-9]+:[0-9]+: (warning|error): ' | sed -E 's/:[0-9]+:[0-9]+: .*//' | sort -u || true)"
if [ -n "$files" ]; then
  echo "$files" | sed "s|^$root/|not formatted: |"
  echo "check-format: run scripts/format.sh" >&2
  exit 1
fi
