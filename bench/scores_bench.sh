#!/usr/bin/env bash
# What the world table's server costs: verifications a second on one core for ten-minute
# games, the table's answer time under many readers at once, and the server's memory at rest
# and under load.
#
#   bench/scores_bench.sh [BUILD_DIR]      (default: build/release)
#
# GAMES (default 8) distinct ten-minute games are recorded headless and submitted one after
# the other to a server with one worker; READERS (default 100) clients then read the table for
# SECONDS (default 10) while it holds TABLE (default 1000) entries. DB (default: an SQLite file
# in a temporary folder) may name a postgresql:// table instead, which must be empty.
set -euo pipefail
build=$(realpath "${1:-build/release}")
games=${GAMES:-8}
readers=${READERS:-100}
seconds=${SECONDS_READ:-${SECONDS_:-10}}
table=${TABLE:-1000}
work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
db=${DB:-$work/scores.sqlite}

rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
hwm_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }

start_server() { # start_server OPTIONS...
  "$build/quellix-scores" --db "$db" --listen 127.0.0.1:0 --data "$build/data" --rate 0 "$@" \
    2>"$work/server.log" &
  server=$!
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$work/server.log")
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  echo "scores_bench.sh: the server did not start: $(cat "$work/server.log")" >&2
  exit 1
}

# The data files the server and the games read, as the build writes them.
cmake --build "$build" --target quellix_data >/dev/null

# Ten minutes of play (bench/play_script.sh, eight minutes of walls and level skips), then the
# level's clock runs out: a game over after about ten minutes of game time.
"$(dirname "$0")/play_script.sh" 8 >"$work/play.txt"
printf 'wait 125000\nclick left\nwait 500\n' >>"$work/play.txt"
for i in $(seq "$games"); do
  mkdir -p "$work/g$i"
  cp "$build/data/pics2.pcx" "$build/data/bg2.pcx" "$build/data/SCORE.DAT" "$work/g$i/"
  (cd "$work/g$i" && "$build/quellix-headless" --time "1$((i % 10)):0$((i % 6)):00" \
    --record game.qrec "$work/play.txt" >/dev/null)
done

start_server --workers 1
echo "Server at rest: RSS $(rss_kb "$server") kB"
# One after the other on one worker: each answer's real time is a verification's whole cost on
# one core (the child's start, its replay, the table's write), and the child's own CPU time comes
# with the answer.
for i in $(seq "$games"); do
  t0=$(date +%s%N)
  curl -s -D "$work/h$i" -o "$work/a$i" -H 'Content-Type: application/octet-stream' \
    --data-binary "@$work/g$i/game.qrec" "http://127.0.0.1:$port/api/games?name=BENCH"
  t1=$(date +%s%N)
  id=$(sed -n 's/.*"id":\([0-9]*\).*/\1/p' "$work/a$i")
  [ -n "$id" ] || { echo "game $i was refused: $(cat "$work/a$i")" >&2; exit 1; }
  length=$(curl -s "http://127.0.0.1:$port/api/table?limit=100" |
    grep -o "\"id\":$id,\"length_ms\":[0-9]*" | sed 's/.*://')
  cpu=$(grep -h X-Quellix-Verification "$work/h$i" | sed 's/.*cpu_ms=\([0-9]*\).*/\1/')
  rss=$(grep -h X-Quellix-Verification "$work/h$i" | sed 's/.*rss_kb=\([0-9]*\).*/\1/')
  echo "$i $length $(((t1 - t0) / 1000000)) $cpu $rss" >>"$work/verified"
  printf '  game %d: %6.1f s of game time, answered in %4d ms, replay CPU %4d ms, replay RSS %d kB\n' \
    "$i" "$(echo "scale=1; $length / 1000" | bc)" $(((t1 - t0) / 1000000)) "$cpu" "$rss"
done
# The games that ran their ten minutes (one that ended early and sat in the name entry is shown
# above, not counted).
awk '$2 >= 570000 { n++; wall += $3; cpu += $4 }
  END { if (n) printf "Ten-minute games: %d; per verification %.0f ms answered, %.0f ms CPU in the replay: %.1f verifications a second on one core\n", n, wall / n, cpu / n, 1000 * n / wall }' \
  "$work/verified"
echo "Server after the verifications: RSS $(rss_kb "$server") kB, peak $(hwm_kb "$server") kB"

# The table filled to TABLE entries for the readers: the games above, and rows of the same
# shape put straight into the file (reading does not care how they came).
kill "$server"; wait "$server" 2>/dev/null || true; server=
if [[ $db != postgres* ]]; then
  sqlite3 "$db" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $table)
    INSERT INTO games (sha256, name, score, level, length_ms, date_unix, recording)
    SELECT printf('%064d', i), 'READER ' || i, (i * 7919) % 50000, 1 + i % 30, 600000,
           1798272000 + i, zeroblob(20000) FROM n;"
fi
start_server --threads 128
echo "Server at rest with $(sqlite3 "$db" 'SELECT COUNT(*) FROM games' 2>/dev/null || echo '?') entries: RSS $(rss_kb "$server") kB"
"$build/table_readers" "http://127.0.0.1:$port" "$readers" "$seconds"
echo "Server after $readers readers: RSS $(rss_kb "$server") kB, peak $(hwm_kb "$server") kB"
