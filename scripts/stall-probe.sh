#!/usr/bin/env bash
# The stall probe: runs the real program through its scripted sessions against this build's demo
# backend serving a zone of 20,000 doctors, offscreen and, when Xvfb is there, under a real X
# server; prints every event-loop iteration over 16 ms, and every one over 8 ms of processor time
# (as "busy"), with what ran in it, and the medians.
#
#   signin restart   a sign-in with empty stores, then a restart with the stores it left (20,000
#                    doctors cached)
#   screens visits   with the demo backend's long lists (--large-lists, or --list-records N), signed
#                    in as the manager: every screen the home tiles reach, each list scrolled end to
#                    end (a long one in stretches, with jumps between them), with the figures of
#                    each screen (the turns over 16 ms of wall time, over 16 and over 8 ms of
#                    processor time); then 20 visits of each of four screens, with the memory after
#                    each visit
#
#   scripts/stall-probe.sh [runs]          (default 5 runs of each session on each platform, 1 of
#                                          screens and visits, which take 10 to 30 minutes each)
#   STALL_PROBE_SESSIONS="screens visits" ...        only these sessions (default "signin restart";
#                                                    "all" for the four)
#   STALL_PROBE_LIST_RECORDS=1000 ...                the long lists' length (default 5000)
#   STALL_PROBE_DISPLAY=:45 scripts/stall-probe.sh   the X display to start Xvfb on (default :99)
#   STALL_PROBE_PLATFORMS="offscreen" ...            only these platforms
#
# The full log goes to build/stall-probe.log; the summary to standard output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
runs="${1:-5}"
long_runs="${1:-1}"
display="${STALL_PROBE_DISPLAY:-:99}"
platforms="${STALL_PROBE_PLATFORMS:-offscreen xcb}"
sessions="${STALL_PROBE_SESSIONS:-signin restart}"
[ "$sessions" = all ] && sessions="signin restart screens visits"
records="${STALL_PROBE_LIST_RECORDS:-5000}"
log="$build/stall-probe.log"
for session in $sessions; do
  case "$session" in
    signin | restart | screens | visits) ;;
    *) echo "unknown session $session (signin, restart, screens, visits)" >&2; exit 2 ;;
  esac
done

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

port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }
if port_taken; then
  echo "127.0.0.1:$port is taken: stop what holds it (another demo backend?) first." >&2
  exit 1
fi
backend_pid=""
start_backend() {
  "$build/bin/velmora-demo-backend" --zone-doctors 20000 "$@" >"$work/backend.log" 2>&1 &
  backend_pid=$!
  pids+=("$backend_pid")
  # Its line comes once its lists are made: it listens before that, and with long lists it is too
  # busy making them to answer (the sign-in's network time would not come in time).
  for _ in $(seq 3000); do
    grep -q "^Velmora demo backend on" "$work/backend.log" 2>/dev/null && port_taken && return 0
    kill -0 "$backend_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the demo backend did not start:" >&2
  cat "$work/backend.log" >&2
  exit 1
}
stop_backend() {
  [ -n "$backend_pid" ] || return 0
  kill "$backend_pid" 2>/dev/null || true
  wait "$backend_pid" 2>/dev/null || true
  backend_pid=""
  for _ in $(seq 100); do
    port_taken || return 0
    sleep 0.1
  done
}

xvfb_pid=""
# Runs `sessions` (their names after the first argument) on every platform, `runs` times; the
# sessions of one run share its stores, in the order given.
run_sessions() {
  local label="$1" runs="$2"
  shift 2
  for platform in $platforms; do
    env_platform=(QT_QPA_PLATFORM="$platform")
    if [ "$platform" = xcb ]; then
      if ! command -v Xvfb >/dev/null 2>&1; then
        echo "no Xvfb: the xcb runs are skipped" | tee -a "$log"
        continue
      fi
      if [ -z "$xvfb_pid" ]; then
        Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        pids+=("$xvfb_pid")
        sleep 1
      fi
      env_platform+=(DISPLAY="$display")
    fi
    for run in $(seq "$runs"); do
      home="$work/home-$label-$platform-$run"
      mkdir -p "$home"
      for session in "$@"; do
        env "${env_platform[@]}" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
          XDG_CACHE_HOME="$home/cache" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
          "$build/bin/stall_probe" "$session" >"$work/out" 2>"$work/err" || {
          echo "run $run $session on $platform failed:" >&2
          cat "$work/err" >&2
        }
        grep "gave up" "$work/err" >&2 || true
        { echo "== run $run"; cat "$work/out"; } >>"$log"
      done
    done
  done
}

: >"$log"
usual=()
long=()
for session in $sessions; do
  case "$session" in
    signin | restart) usual+=("$session") ;;
    *) long+=("$session") ;;
  esac
done
if [ ${#usual[@]} -gt 0 ]; then
  start_backend
  run_sessions usual "$runs" "${usual[@]}"
  stop_backend
fi
# Each of these signs in on stores of its own.
for session in "${long[@]}"; do
  start_backend --list-records "$records"
  run_sessions "$session" "$long_runs" "$session"
  stop_backend
done

# Medians over the runs, per session and platform.
python3 - "$log" <<'PY'
import re, statistics, sys
rows = {}
for line in open(sys.argv[1], encoding="utf-8"):
    if line.startswith("summary "):
        f = dict(kv.split("=", 1) for kv in line.split()[1:])
        rows.setdefault((f["session"], f["platform"]), []).append(f)
print(f"{'session':8} {'platform':10} runs  over16(median, min-max)  over16 by cpu  over8 by cpu  longest ms(median)  rss MiB(median)")
for (session, platform), fs in sorted(rows.items()):
    over = [int(f["over"]) for f in fs]
    cpu = [int(f["over_cpu"]) for f in fs]
    cpu8 = [int(f.get("over_cpu8", 0)) for f in fs]
    longest = [float(f["longest"]) for f in fs]
    rss = [float(f["rss_mib"]) for f in fs]
    print(f"{session:8} {platform:10} {len(fs):4}  {statistics.median(over):6} ({min(over)}-{max(over)})"
          f"          {statistics.median(cpu):6}        {statistics.median(cpu8):6}        {statistics.median(longest):8.1f}"
          f"            {statistics.median(rss):6.1f}")
PY

# Per screen: the medians over the runs; per visited screen, the memory after the first and the
# last visit and what each visit added.
python3 - "$log" <<'PY'
import re, statistics, sys
screens, visits = {}, {}
order = []
for line in open(sys.argv[1], encoding="utf-8"):
    if not line.startswith("screen "):
        continue
    f = dict(kv.split("=", 1) for kv in line.split()[1:])
    key = (f["screen"], f["platform"])
    if f["session"] == "screens":
        if key not in screens:
            order.append(key)
        screens.setdefault(key, []).append(f)
    else:
        visits.setdefault(key, {}).setdefault(int(f["visit"]), []).append(f)
med = lambda fs, k: statistics.median(float(f[k]) for f in fs)
if screens:
    print(f"\n{'screen':18} {'platform':10} runs  over16  cpu>16  cpu>8  longest ms  rss MiB  incomplete")
    for key in order:
        fs = screens[key]
        for f in fs:
            f.setdefault("over_cpu8", "0")
        print(f"{key[0]:18} {key[1]:10} {len(fs):4}  {med(fs, 'over'):6}  {med(fs, 'over_cpu'):6}"
              f"  {med(fs, 'over_cpu8'):5}  {med(fs, 'longest'):10.1f}  {med(fs, 'rss_mib'):7.1f}"
              f"  {sum(f['complete'] == '0' for f in fs)}")
if visits:
    print(f"\n{'visited':18} {'platform':10} visits  rss first  rss last  MiB/visit  heap first  heap last  MiB/visit  over16")
    for key, byvisit in sorted(visits.items()):
        first, last = min(byvisit), max(byvisit)
        n = max(1, last - first)
        grow = lambda k: (med(byvisit[last], k) - med(byvisit[first], k)) / n
        over = sum(med(fs, 'over') for fs in byvisit.values())
        print(f"{key[0]:18} {key[1]:10} {last:6}  {med(byvisit[first], 'rss_mib'):9.1f}  {med(byvisit[last], 'rss_mib'):8.1f}"
              f"  {grow('rss_mib'):9.2f}  {med(byvisit[first], 'heap_mib'):10.1f}  {med(byvisit[last], 'heap_mib'):9.1f}"
              f"  {grow('heap_mib'):9.2f}  {over:6}")
PY
echo "every stall, with what ran in it: $log"
