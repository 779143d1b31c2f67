#!/usr/bin/env bash
# How fast the headless host plays: an hour of play (bench/play_script.sh 60), run plainly and
# replayed from its recording with --replay, in interleaved rounds; user + system time of each,
# as microseconds per 10 ms of play and as a multiple of real time.
#
#   bench/headless_speed.sh [BUILD_DIR]      (default: build/release)
#
# ROUNDS (default 5) rounds, which of the two goes first alternating; MINUTES (default 60) of
# play. Both runs must leave the same SCORE.DAT, or the script says so and fails. Ends with the
# median and range of the replay's CPU over the plain run's, round by round.
# FRAMES: the frames of play the script makes (passes of the game's main loop), for the time per
# frame. The hour's 305,610 were counted once under valgrind (callgrind's calls of tekstit, which
# runs once a pass); the game and the script are deterministic, so the count holds until either
# changes. For another MINUTES give FRAMES, or only 10 ms of play is the unit.
set -euo pipefail

here=$(dirname "$0")
build=$(realpath "${1:-build/release}")
rounds=${ROUNDS:-5}
minutes=${MINUTES:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script=$work/play.txt
"$here/play_script.sh" "$minutes" >"$script"
play_s=$((minutes * 60))
frames=${FRAMES:-$((minutes == 60 ? 305610 : 0))}

cpu_seconds() { # runs the command, prints its user + system seconds
  # Bash's own clock of a child, to the millisecond: time(1) gives hundredths, which is 2 % of
  # a run of half a second, more than the difference the replay's ratio is about.
  local TIMEFORMAT='%3U %3S'
  { time "$@" >/dev/null 2>&1; } 2>"$work/time" || true
  awk '{print $1 + $2}' "$work/time"
}

fresh() { # fresh DIR: a game folder with the default data files
  rm -rf "$1"
  mkdir -p "$1"
  cp "$build"/data/* "$1"/
}

# The recording the replays play, made once.
fresh "$work/recorded"
(cd "$work/recorded" && "$build/quellix-headless" --limit $((play_s + 60)) \
  --record "$work/play.qrec" "$script" >/dev/null)

report() { # report LABEL SECONDS
  awk -v label="$1" -v s="$2" -v play="$play_s" -v frames="$frames" 'BEGIN {
    printf "  %-8s %6.3f s CPU  %6.0f x real time  %5.2f us per 10 ms of play", label, s,
      play / s, s * 1e6 / (play * 100)
    if (frames > 0) printf "  %5.2f us per frame", s * 1e6 / frames
    printf "\n" }'
}

plain_run() {
  fresh "$work/plain"
  (cd "$work/plain" && cpu_seconds "$build/quellix-headless" --limit $((play_s + 60)) "$script")
}
replay_run() {
  fresh "$work/replay"
  (cd "$work/replay" &&
    cpu_seconds "$build/quellix-headless" --replay "$work/play.qrec" --out "$work/out")
}

echo "headless, $minutes minutes of play ($(wc -l <"$script") script lines), $rounds rounds:"
for ((r = 1; r <= rounds; r++)); do
  # Which goes first changes each round, so that neither always meets the machine as the
  # other left it.
  if ((r % 2)); then
    plain=$(plain_run)
    replay=$(replay_run)
  else
    replay=$(replay_run)
    plain=$(plain_run)
  fi
  echo " round $r:"
  report plain "$plain"
  report replay "$replay"
  awk -v p="$plain" -v r="$replay" 'BEGIN { printf "  replay / plain: %.3f\n", r / p }' |
    tee -a "$work/ratios"
done
sort -k4 -n "$work/ratios" | awk '{ r[NR] = $4 } END {
  m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
  printf "replay / plain over %d rounds: median %.3f (%.3f - %.3f)\n", NR, m, r[1], r[NR] }'
echo "recording of $minutes minutes: $(stat -c %s "$work/play.qrec") bytes"
if cmp -s "$work/plain/SCORE.DAT" "$work/out/SCORE.DAT"; then
  echo "the replay leaves the same SCORE.DAT as the plain run"
else
  echo "the replay's SCORE.DAT differs from the plain run's" >&2
  exit 1
fi
