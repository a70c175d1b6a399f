#!/usr/bin/env bash
# Installs what is missing, builds Velmora and starts it. A build that names no backend address
# talks to the demo backend on loopback, which is started here, on the ports the build names and
# only when they are free, for the length of the session.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

# Prints who holds a loopback port ("velmora-demo-ba (process 1234)") and succeeds, or fails when
# the port is free. Without ss only a TCP listener is found, and not who it is.
holder() {
  local protocol=$1 port=$2 line who
  if command -v ss >/dev/null 2>&1; then
    line="$(ss -H -l -n -p "-${protocol:0:1}" "sport = :$port" 2>/dev/null | head -n 1)"
    [ -n "$line" ] || return 1
    who="$(printf '%s\n' "$line" | sed -n 's/.*users:(("\([^"]*\)",pid=\([0-9]*\).*/\1 (process \2)/p')"
    printf '%s\n' "${who:-a process of another user}"
    return 0
  fi
  if [ "$protocol" = tcp ] && (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "another program"
    return 0
  fi
  return 1
}

if [ -n "$(cache_value VELMORA_BACKEND_URL)" ]; then
  exec "$build/bin/Velmora"
fi

port="$(cache_value VELMORA_DEMO_PORT)"
time_port="$(cache_value VELMORA_DEMO_TIME_PORT)"
# Whatever holds the ports is not this build's demo backend, and could go away at any moment.
for taken in "tcp $port" "udp $time_port"; do
  read -r protocol number <<<"$taken"
  if who="$(holder "$protocol" "$number")"; then
    echo "The demo backend needs 127.0.0.1:$number ($protocol), which $who holds." >&2
    echo "Stop that program, or build with other ports:" >&2
    echo "  scripts/build.sh -DVELMORA_DEMO_PORT=<port> -DVELMORA_DEMO_TIME_PORT=<port>" >&2
    exit 1
  fi
done

"$build/bin/velmora-demo-backend" &
demo=$!
trap 'kill "$demo" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  kill -0 "$demo" 2>/dev/null || { echo "The demo backend did not start." >&2; exit 1; }
  sleep 0.1
done

"$build/bin/Velmora" &
app=$!
status=0
ended=
wait -n -p ended "$demo" "$app" || status=$?
if [ "$ended" = "$demo" ]; then
  echo "The demo backend stopped (exit status $status): the application can no longer reach it." >&2
  status=0
  wait "$app" || status=$?
fi
exit "$status"
