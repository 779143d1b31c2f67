#!/usr/bin/env bash
# CPU use of the desktop program next to a bare SDL2 loop, side by side on one virtual X server.
#
#   bench/desktop_cpu.sh [BUILD_DIR [OTHER_BUILD_DIR]]      (default: build/release)
#
# Needs Xvfb; xdotool for the runs past the title (without it they are skipped). Every program
# runs alone, at the default window size 960 x 720, for WARMUP seconds and then MEASURE seconds;
# the figure is user + system time from /proc/PID/stat over the measured part, in percent of one
# core, for the program and for the X server drawing its window. ROUNDS (default 1) repeats the
# short runs, interleaved, so that a slow moment of the machine does not fall on one program
# only (ROUNDS=0 leaves them out); LONG=0 leaves out the run that plays level 1 until its clock runs out (two minutes).
#
# With OTHER_BUILD_DIR (the program as it was, say, built from an older commit in a folder of
# its own) each state of the short runs is measured for that build's quellix right before this
# one's, in every round, so that both see the same moments of the machine; its lines are marked
# "(other)". The bare loops are this build's. With more than one round the medians follow, each
# with the program and X server's sum against the bare surface loop's sum.
set -euo pipefail
source "$(dirname "$0")/virtual_display.sh"

build=${1:-build/release}
other=${2:-}
warmup=${WARMUP:-3}
measure=${MEASURE:-10}
rounds=${ROUNDS:-1}
long=${LONG:-1}
quellix=$build/quellix
bare=$build/bare_loop
for f in "$quellix" "$bare" "$build/data/pics2.pcx" ${other:+"$other/quellix"}; do
  [[ -e $f ]] || { echo "desktop_cpu: $f is missing; build the project first" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "desktop_cpu: Xvfb is not installed" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
run_pid=
cleanup() {
  [[ -n $run_pid ]] && kill "$run_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display "$work" desktop_cpu
hz=$(getconf CLK_TCK)

# measure LABEL [prepare-function] -- COMMAND...: prints "LABEL program% server%". With KEEP=1
# the program is left running for measure_then.
measure() {
  local label=$1 prepare=$2
  shift 3
  "$@" >"$work/out.log" 2>"$work/err.log" &
  run_pid=$!
  sleep "$warmup"
  measure_then "$label" "$prepare"
  [[ ${KEEP:-0} == 1 ]] || stop_run
}

# Past the title screen: a click in the middle of the window, then the mouse rests there.
start_play() {
  local win
  win=$(xdotool search --sync --name '^Quellix$' | head -1)
  xdotool mousemove --window "$win" 480 360 mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 1
}

# In play, then ESC: the menu stays open over the field.
open_menu() {
  start_play
  xdotool key Escape
  sleep 1
}

# The level-skip key "1", tapped 29 times from level 1: level 30, 31 balls.
many_balls() {
  start_play
  for _ in $(seq 29); do
    xdotool keydown 1
    sleep 0.08
    xdotool keyup 1
    sleep 0.3
  done
  sleep 1
}

# In play, then the Pause key: the game stands still under the sign.
pause_play() {
  start_play
  xdotool key Pause
  sleep 1
}

# Level 1 until its clock runs out, with a table that any score enters: the name entry.
until_name_entry() {
  start_play
  sleep 125
}

# A name and Enter: the game-over message box, waiting for a click.
to_game_over_box() {
  xdotool type --delay 150 bench
  xdotool key Return
  sleep 1
}

# measure_then LABEL PREPARE: one more measured stretch of the program measure left running.
measure_then() {
  local label=$1 prepare=$2
  [[ -n $prepare ]] && $prepare
  local p0 x0 w0 p1 x1 w1
  p0=$(ticks "$run_pid")
  x0=$(ticks "$xvfb_pid")
  w0=$(wakeups "$run_pid")
  sleep "$measure"
  p1=$(ticks "$run_pid")
  x1=$(ticks "$xvfb_pid")
  w1=$(wakeups "$run_pid")
  report "$label" $((p1 - p0)) $((x1 - x0)) $((w1 - w0))
}

# report LABEL PROGRAM_TICKS SERVER_TICKS WAKEUPS; the figures are kept for the medians too.
report() {
  awk -v l="$1" -v p="$2" -v x="$3" -v w="$4" -v hz="$hz" -v s="$measure" \
    'BEGIN { printf "%-34s %7.1f %7.1f %9.0f\n", l, 100 * p / hz / s, 100 * x / hz / s, w / s }' |
    tee -a "$work/figures"
}

# medians: per label, the median of each column over the rounds, and program + X server against
# the bare surface loop's program + X server.
medians() {
  echo "medians of $rounds rounds; last column: program + X server against the bare surface loop's"
  awk '{
      label = $1
      for (i = 2; i <= NF - 3; ++i) label = label " " $i
      if (!(label in count)) order[++labels] = label
      k = ++count[label]; p[label, k] = $(NF - 2); x[label, k] = $(NF - 1); w[label, k] = $NF
    }
    function median(a, label, n,   i, j, t, v) {
      for (i = 1; i <= n; ++i) v[i] = a[label, i]
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    END {
      bare = "bare loop, window surface"
      floor = (bare in count) ? median(p, bare, count[bare]) + median(x, bare, count[bare]) : 0
      for (i = 1; i <= labels; ++i) {
        l = order[i]; n = count[l]
        mp = median(p, l, n); mx = median(x, l, n); mw = median(w, l, n)
        if (floor > 0) printf "%-34s %7.2f %7.2f %9.0f %7.2fx\n", l, mp, mx, mw, (mp + mx) / floor
        else printf "%-34s %7.2f %7.2f %9.0f\n", l, mp, mx, mw
      }
    }' "$work/figures"
}

stop_run() {
  kill "$run_pid" 2>/dev/null || true
  wait "$run_pid" 2>/dev/null || true
  run_pid=
}

game=$work/game
mkdir -p "$game"
cp "$build/data/pics2.pcx" "$build/data/bg2.pcx" "$build/data/SCORE.DAT" "$game/"

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')," \
  "$(if compgen -G '/dev/dri/*' >/dev/null; then echo 'DRI device present'; else echo 'no GPU'; fi)"
echo "window 960 x 720 on Xvfb; ${warmup} s warm-up, ${measure} s measured; % of one core"
printf "%-34s %7s %7s %9s\n" "" "program" "X server" "wake-ups/s"
# The player's settings must not steer the window: each run gets the default one.
export XDG_CONFIG_HOME=$work/config
fresh_game() {
  cp "$build/data/pics2.pcx" "$build/data/bg2.pcx" "$build/data/SCORE.DAT" "$game/"
  rm -rf "$XDG_CONFIG_HOME"
}
# measure_game LABEL PREPARE: the state for the other build's program (when given), then this
# build's, each from a fresh game folder.
measure_game() {
  local label=$1 prepare=$2
  if [[ -n $other ]]; then
    fresh_game
    measure "$label (other)" "$prepare" -- "$other/quellix" --dir "$game"
  fi
  fresh_game
  measure "$label" "$prepare" -- "$quellix" --dir "$game"
}
for round in $(seq "$rounds"); do
  [[ $rounds == 1 ]] || echo "round $round"
  measure_game "quellix, title screen" ""
  if command -v xdotool >/dev/null; then
    measure_game "quellix, playing level 1" start_play
    measure_game "quellix, 31 balls (level 30)" many_balls
    measure_game "quellix, menu open" open_menu
    measure_game "quellix, paused in play" pause_play
  else
    echo "quellix past the title: skipped (no xdotool)"
  fi
  measure "bare loop, window surface" "" -- "$bare" surface
  measure "bare loop, SDL renderer" "" -- "$bare" renderer
done
if [[ $rounds != 0 ]]; then
  renderer=$(sed -n 's/^bare_loop: renderer //p' "$work/err.log")
  echo "SDL renderer chosen with default hints: ${renderer:-unknown}"
fi
if [[ $long == 1 ]] && command -v xdotool >/dev/null; then
  fresh_game
  # Ten names with no score: the 0 of a game with no capture enters the table.
  {
    printf 'ONLY LOSERS CHEAT!;\r\n'
    for _ in $(seq 9); do printf 'NOBODY;0;\r\n'; done
    printf 'NOBODY;0;@'
  } >"$game/SCORE.DAT"
  KEEP=1 measure "quellix, name entry" until_name_entry -- "$quellix" --dir "$game"
  measure_then "quellix, game-over message box" to_game_over_box
  stop_run
fi
if [[ $rounds -gt 1 ]]; then medians; fi
