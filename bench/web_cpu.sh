#!/usr/bin/env bash
# The web page next to the desktop program, in one run: CPU use and wake-ups in each state of the
# game in a 960 x 720 window (Chromium's processes, all of them, against the desktop program), of
# three floor pages headed and headless, a recorded game of level 1 against its replay at 1x,
# the page's transferred size, and the time from navigation to the first title frame. LONG=0 leaves out the name entry and the message box
# (two minutes of play to reach, in each).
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
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display "$work" web_cpu

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')," \
  "$(if compgen -G '/dev/dri/*' >/dev/null; then echo 'DRI device present'; else echo 'no GPU'; fi)"
echo "960 x 720 on Xvfb; ${warmup} s warm-up, ${measure} s measured; % of one core"

# The desktop program in every state, as bench/desktop_cpu.sh measures it (its own X server,
# the same size of window), then the page.
echo "desktop program (bench/desktop_cpu.sh):"
ROUNDS=1 LONG=${LONG:-1} WARMUP=$warmup MEASURE=$measure bench/desktop_cpu.sh "$build" | tail -n +3
echo "the page (Chromium, all of its processes, and its renderer):"
LONG=${LONG:-1} QUELLIX_WEB_BUILD=$web NODE_PATH=$PWD/tests/web/node_modules node bench/web_cpu.js "$web" "$xvfb_pid" "$warmup" "$measure"
