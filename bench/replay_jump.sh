#!/usr/bin/env bash
# How long a replay's jump takes: ten minutes of play (bench/play_script.sh) recorded headless,
# then a jump from its start to its end ROUNDS times (default 5), each the whole recording run
# again unpresented on a fresh machine, as a jump back in a window or the page does it.
#
#   bench/replay_jump.sh [BUILD_DIR]      (default: build/release)
set -euo pipefail

build=$(realpath "${1:-build/release}")
rounds=${ROUNDS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$(dirname "$0")/play_script.sh" 10 >"$work/ten_minutes.txt"
mkdir -p "$work/game"
cp "$build"/data/* "$work/game"/
(cd "$work/game" && "$build/quellix-headless" --time 10:00:00 --record "$work/ten_minutes.qrec" \
  "$work/ten_minutes.txt" >/dev/null)
(cd "$work/game" && "$build/replay_jump" "$work/ten_minutes.qrec" "$rounds")
