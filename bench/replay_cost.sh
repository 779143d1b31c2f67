#!/usr/bin/env bash
# What recording costs: the same ten-minute game played headless twice, side by side, once
# recorded and once not, and the size of its recording; then (with Xvfb and xdotool) a game of
# the same length in the desktop window, for the size of a recording with real time in it.
#
#   bench/replay_cost.sh [BUILD_DIR]      (default: build/release)
#
# ROUNDS (default 5) interleaved headless rounds; DESKTOP_SECONDS (default 600, 0 skips it) of
# play in the window, then MENU_SECONDS (default 60, 0 skips it) with the menu open, the loop that
# enters the PC most often.
# The headless game runs far faster than real time, so its CPU time per second of played time is
# what the recorder adds to a core while a player plays.
set -euo pipefail
source "$(dirname "$0")/virtual_display.sh"

build=$(realpath "${1:-build/release}")
rounds=${ROUNDS:-5}
desktop_seconds=${DESKTOP_SECONDS:-600}
menu_seconds=${MENU_SECONDS:-60}
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Ten minutes of play that stays play to the end (bench/play_script.sh): walls, turns, and the
# level-skip key often enough that the lives never run out and no level's clock does.
script=$work/ten_minutes.txt
"$(dirname "$0")/play_script.sh" 10 >"$script"

cpu_seconds() { # runs the command, prints its user + system seconds
  /usr/bin/env time -f "%U %S" -o "$work/time" "$@" >/dev/null 2>&1 || true
  awk '{print $1 + $2}' "$work/time"
}

play() { # play DIR [--record FILE]
  local dir=$1
  shift
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$build"/data/* "$dir"/
  (cd "$dir" && cpu_seconds "$build/quellix-headless" --time 10:00:00 "$@" "$script")
}

echo "headless, ten minutes of play, CPU seconds (plain / recorded):"
for ((r = 1; r <= rounds; r++)); do
  plain=$(play "$work/plain")
  recorded=$(play "$work/recorded" --record "$work/ten_minutes.qrec")
  echo "  round $r: $plain / $recorded"
done
echo "headless recording of ten minutes: $(stat -c %s "$work/ten_minutes.qrec") bytes"
(cd "$work/plain" && "$build/quellix-headless" --replay "$work/ten_minutes.qrec" --out "$work/out" >/dev/null) &&
  cmp -s "$work/plain/SCORE.DAT" "$work/out/SCORE.DAT" && echo "  (its replay leaves the same SCORE.DAT)"

((desktop_seconds + menu_seconds > 0)) || exit 0
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
  echo "desktop: needs Xvfb and xdotool" >&2
  exit 0
}
start_virtual_display "$work" replay_cost
pids+=("$xvfb_pid")
desktop_game() { # desktop_game DIR: starts a game in the window, prints its window
  mkdir -p "$1"
  cp "$build"/data/* "$1"/
  "$build/quellix" --dir "$1" >/dev/null 2>&1 &
  desktop=$!
  pids+=($desktop)
  window=$(xdotool search --sync --name '^Quellix$' | head -1)
  sleep 0.5
  xdotool mousemove --window "$window" 480 360 click 1
}
end_game() { # end_game DIR LABEL
  kill -TERM "$desktop"
  wait "$desktop" || true
  local file
  file=$(ls "$1/recordings/"*.qrec)
  echo "desktop recording, $2: $(stat -c %s "$file") bytes"
}

if ((desktop_seconds > 0)); then
  # The headless game's pattern: the level-skip key at once and after every ten walls.
  desktop_game "$work/desktop"
  sleep 0.5
  xdotool key --window "$window" 1
  start=$SECONDS n=0
  while ((SECONDS - start < desktop_seconds)); do
    xdotool mousemove --window "$window" $((((n * 97 + 13) % 300 + 10) * 3)) $((((n * 53 + 29) % 170 + 20) * 36 / 10)) click 1
    ((n % 7 == 6)) && xdotool click --window "$window" 3
    ((n % 10 == 9)) && xdotool key --window "$window" 1
    sleep 1.4
    n=$((n + 1))
  done
  end_game "$work/desktop" "$desktop_seconds s of play"
fi
if ((menu_seconds > 0)); then
  desktop_game "$work/menu"
  sleep 1
  xdotool key --window "$window" Escape
  sleep "$menu_seconds"
  end_game "$work/menu" "$menu_seconds s with the menu open"
fi
