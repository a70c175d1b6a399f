#!/usr/bin/env bash
# The stall probe: runs the real program through its scripted sessions (a sign-in with empty
# stores, then a restart with the stores it left: 20,000 doctors cached) against this build's demo
# backend serving a zone of 20,000 doctors, offscreen and, when Xvfb is there, under a real X
# server; prints every event-loop iteration over 16 ms with what ran in it, and the medians.
#
#   scripts/stall-probe.sh [runs]          (default 5 runs of each session on each platform)
#   STALL_PROBE_DISPLAY=:45 scripts/stall-probe.sh   the X display to start Xvfb on (default :99)
#   STALL_PROBE_PLATFORMS="offscreen" ...            only these platforms
#
# The full log goes to build/stall-probe.log; the summary to standard output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
runs="${1:-5}"
display="${STALL_PROBE_DISPLAY:-:99}"
platforms="${STALL_PROBE_PLATFORMS:-offscreen xcb}"
log="$build/stall-probe.log"

cmake --build "$build" --target stall_probe velmora-demo-backend >/dev/null
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
port="$(cache_value VELMORA_DEMO_PORT)"

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
  echo "127.0.0.1:$port is taken: stop what holds it (another demo backend?) first." >&2
  exit 1
fi
"$build/bin/velmora-demo-backend" --zone-doctors 20000 >"$work/backend.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

: >"$log"
for platform in $platforms; do
  env_platform=(QT_QPA_PLATFORM="$platform")
  if [ "$platform" = xcb ]; then
    if ! command -v Xvfb >/dev/null 2>&1; then
      echo "no Xvfb: the xcb runs are skipped" | tee -a "$log"
      continue
    fi
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    sleep 1
    env_platform+=(DISPLAY="$display")
  fi
  for run in $(seq "$runs"); do
    home="$work/home-$platform-$run"
    mkdir -p "$home"
    for session in signin restart; do
      env "${env_platform[@]}" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        XDG_CACHE_HOME="$home/cache" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        "$build/bin/stall_probe" "$session" >"$work/out" 2>"$work/err" || {
        echo "run $run $session on $platform failed:" >&2
        cat "$work/err" >&2
      }
      { echo "== run $run"; cat "$work/out"; } >>"$log"
    done
  done
done

# Medians over the runs, per session and platform.
python3 - "$log" <<'PY'
import re, statistics, sys
rows = {}
for line in open(sys.argv[1], encoding="utf-8"):
    if line.startswith("summary "):
        f = dict(kv.split("=", 1) for kv in line.split()[1:])
        rows.setdefault((f["session"], f["platform"]), []).append(f)
print(f"{'session':8} {'platform':10} runs  over16(median, min-max)  over16 by cpu  longest ms(median)  rss MiB(median)")
for (session, platform), fs in sorted(rows.items()):
    over = [int(f["over"]) for f in fs]
    cpu = [int(f["over_cpu"]) for f in fs]
    longest = [float(f["longest"]) for f in fs]
    rss = [float(f["rss_mib"]) for f in fs]
    print(f"{session:8} {platform:10} {len(fs):4}  {statistics.median(over):6} ({min(over)}-{max(over)})"
          f"          {statistics.median(cpu):6}        {statistics.median(longest):8.1f}"
          f"            {statistics.median(rss):6.1f}")
PY
echo "every stall, with what ran in it: $log"
