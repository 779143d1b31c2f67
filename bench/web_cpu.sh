#!/usr/bin/env bash
# The web page next to the desktop program, in one run on one virtual X server: CPU use during
# play in a 960 x 720 window (Chromium's processes, all of them, against the desktop program),
# the page's transferred size, and the time from navigation to the first title frame.
#
#   bench/web_cpu.sh [DESKTOP_BUILD] [WEB_BUILD]     (default: build/release and build/web)
#
# Needs Xvfb and xdotool, a release build and the web preset's build, and tests/web's npm
# packages (npm ci there). WARMUP and MEASURE seconds as in bench/desktop_cpu.sh.
set -euo pipefail
source "$(dirname "$0")/virtual_display.sh"
cd "$(dirname "$0")/.."

build=$(realpath "${1:-build/release}")
web=$(realpath "${2:-build/web}")
warmup=${WARMUP:-3}
measure=${MEASURE:-10}
for f in "$build/quellix" "$build/data/pics2.pcx" "$web/quellix.wasm" tests/web/node_modules; do
  [[ -e $f ]] || { echo "web_cpu: $f is missing; build both and run npm ci in tests/web" >&2; exit 1; }
done
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "web_cpu: needs Xvfb and xdotool" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
run_pid=
cleanup() {
  [[ -n $run_pid ]] && kill "$run_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display "$work" web_cpu
hz=$(getconf CLK_TCK)

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')," \
  "$(if compgen -G '/dev/dri/*' >/dev/null; then echo 'DRI device present'; else echo 'no GPU'; fi)"
echo "960 x 720 on Xvfb; ${warmup} s warm-up, ${measure} s measured; % of one core"
printf "%-34s %7s %7s\n" "" "program" "X server"

# The desktop program, past the title with a click, as in bench/desktop_cpu.sh.
game=$work/game
mkdir -p "$game"
cp "$build/data/pics2.pcx" "$build/data/bg2.pcx" "$build/data/SCORE.DAT" "$game/"
"$build/quellix" --dir "$game" >"$work/out.log" 2>&1 &
run_pid=$!
win=$(xdotool search --sync --name '^Quellix$' | head -1)
sleep 1
xdotool mousemove --window "$win" 480 360 mousedown 1
sleep 0.1
xdotool mouseup 1
sleep "$warmup"
p0=$(ticks "$run_pid")
x0=$(ticks "$xvfb_pid")
sleep "$measure"
p1=$(ticks "$run_pid")
x1=$(ticks "$xvfb_pid")
kill "$run_pid"
wait "$run_pid" 2>/dev/null || true
run_pid=
awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$measure" \
  'BEGIN { printf "%-34s %7.1f %7.1f\n", "desktop program, playing level 1", 100 * p / hz / s, 100 * x / hz / s }'

QUELLIX_WEB_BUILD=$web NODE_PATH=$PWD/tests/web/node_modules node bench/web_cpu.js "$web" "$xvfb_pid" "$warmup" "$measure"
