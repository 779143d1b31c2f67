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
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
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
t0=$(date +%s.%N)
for i in $(seq "$games"); do
  curl -s -D "$work/h$i" -o "$work/a$i" -H 'Content-Type: application/octet-stream' \
    --data-binary "@$work/g$i/game.qrec" "http://127.0.0.1:$port/api/games?name=BENCH"
done
t1=$(date +%s.%N)
grep -h '"score"' "$work"/a* >/dev/null || { echo "no game was accepted: $(cat "$work/a1")" >&2; exit 1; }
length=$(sed -n 's/.*"length_ms":\([0-9]*\).*/\1/p' "$work/a1")
echo "Verified $games games one after the other on one worker in $(echo "$t1 - $t0" | bc) s:" \
  "$(echo "scale=2; $games / ($t1 - $t0)" | bc) verifications a second"
grep -h X-Quellix-Verification "$work"/h* | sed 's/^/  /'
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
"$build/bench/table_readers/table_readers" "http://127.0.0.1:$port" "$readers" "$seconds"
echo "Server after $readers readers: RSS $(rss_kb "$server") kB, peak $(hwm_kb "$server") kB"
