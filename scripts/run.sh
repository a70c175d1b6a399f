#!/usr/bin/env bash
# Installs what is missing, builds Velmora and starts it. A build that names no backend address
# talks to the demo backend on loopback, which is started here for the length of the session.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

if [ -z "$(cache_value VELMORA_BACKEND_URL)" ]; then
  port="$(cache_value VELMORA_DEMO_PORT)"
  # One already running (another session) serves this one too.
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    "$build/bin/velmora-demo-backend" &
    demo=$!
    trap 'kill "$demo" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do
      (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
      kill -0 "$demo" 2>/dev/null || { echo "The demo backend did not start." >&2; exit 1; }
      sleep 0.1
    done
  fi
fi

"$build/bin/Velmora"
