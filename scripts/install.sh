#!/usr/bin/env bash
# Installs what is missing, builds Velmora and installs it for the current user (in ~/.local), or
# under PREFIX: the program and its libraries in PREFIX/lib/velmora, the command PREFIX/bin/velmora,
# and the desktop entry and icon that put Velmora in the desktop's menu. Safe to run again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
prefix="${PREFIX:-$HOME/.local}"
"$root/scripts/install-deps.sh"
# Only what is installed: the program and its libraries, not the tests and benchmarks of build/.
VELMORA_TARGETS=velmora-installed "$root/scripts/build.sh"
cmake --install "$root/build" --prefix "$prefix" --strip
# Menus that keep a cache of the entries see the new one at once.
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database -q "$prefix/share/applications" || true
fi
echo "Velmora is installed in $prefix: in the desktop's menu, or as $prefix/bin/velmora."
