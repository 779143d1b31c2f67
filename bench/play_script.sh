#!/usr/bin/env bash
# Prints an input script that keeps the game in play for MINUTES (default 10) of virtual time:
# a click past the title and the level-skip key at once (ten lives), then a wall every 1.4 s at
# spread-out places, the direction turned now and then, and the level-skip key again after
# every ten walls (about 15 s), which gives ten lives again long before a level's clock runs
# out, so that the game never ends. Each skip adds a ball until the table is full (level 34,
# after about eight minutes); from then on every frame moves 35 balls.
#
#   bench/play_script.sh [MINUTES] > play.txt
set -euo pipefail

minutes=${1:-10}
end_ms=$((minutes * 60000))
echo "wait 500"
echo "mouse 160 100"
echo "click left"
echo "wait 500"
echo "tap 1"
t=1200 n=0
while ((t + 1600 <= end_ms)); do
  x=$(((n * 97 + 13) % 300 + 10))
  y=$(((n * 53 + 29) % 170 + 20))
  echo "mouse $x $y"
  echo "click left"
  echo "wait 1300"
  t=$((t + 1400))
  if ((n % 7 == 6)); then
    echo "click right"
    t=$((t + 100))
  fi
  if ((n % 10 == 9)); then
    echo "tap 1"
    t=$((t + 100))
  fi
  n=$((n + 1))
done
# The last wait ends the script at MINUTES exactly.
echo "wait $((end_ms - t))"
