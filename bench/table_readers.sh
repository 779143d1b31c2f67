#!/usr/bin/env bash
# The world table's answer time under many readers at once: quellix-scores on an SQLite file
# and on PostgreSQL, each holding the same ENTRIES games, asked for GET /api/table by READERS
# clients at once (bench/table_readers), in interleaved rounds; each round prints the requests,
# the rate, the median and p99 answer times, and the server's resident memory after it.
#
#   bench/table_readers.sh [BUILD_DIR]      (default: build/release)
#
# READERS (default 100) clients, ROUND_SECONDS (default 10) a round after a 2-second warm-up, ROUNDS
# (default 3), ENTRIES (default 10000) games in each table, LIMIT (default 10) entries a request,
# THREADS (default 128) connections the server serves at once (enough for every reader).
# PostgreSQL is a throwaway cluster from Debian's postgresql in a temporary folder, reached only
# by its socket; as root it runs as QUELLIX_PG_USER (default nobody), as PostgreSQL refuses root.
set -euo pipefail

here=$(dirname "$0")
build=$(realpath "${1:-build/release}")
readers=${READERS:-100}
seconds=${ROUND_SECONDS:-10}
rounds=${ROUNDS:-3}
entries=${ENTRIES:-10000}
limit=${LIMIT:-10}
threads=${THREADS:-128}
for program in quellix-scores table_readers; do
  [ -x "$build/$program" ] || { echo "table_readers.sh: no $program in $build: build it first" >&2; exit 2; }
done
readers_program=$build/table_readers

work=$(mktemp -d /tmp/quellix-bench-XXXXXX)
chmod 711 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# ---- the PostgreSQL cluster ----
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$pg_bin/initdb" ] || { echo "table_readers.sh: no PostgreSQL server installed" >&2; exit 2; }
as_pg=()
if [ "$(id -u)" = 0 ]; then
  pg_user=${QUELLIX_PG_USER:-nobody}
  as_pg=(setpriv --reuid="$pg_user" --regid="$(id -g "$pg_user")" --clear-groups)
fi
pg=$work/pg
mkdir "$pg"
[ ${#as_pg[@]} = 0 ] || chown "$pg_user" "$pg"
"${as_pg[@]}" "$pg_bin/initdb" -D "$pg/data" -U quellix --auth=trust -E UTF8 --locale=C.UTF-8 \
  >"$work/initdb.log" 2>&1 || { cat "$work/initdb.log" >&2; exit 1; }
"${as_pg[@]}" "$pg_bin/postgres" -D "$pg/data" -k "$pg" -c listen_addresses= \
  >"$work/postgres.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
  "$pg_bin/pg_isready" -q -h "$pg" -U quellix && break
  sleep 0.1
done
psql_at() { "$pg_bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$pg" -U quellix "$@"; }
psql_at -d postgres -c 'CREATE DATABASE bench'
pg_url="postgresql:///bench?host=$pg&user=quellix"

# ---- the servers, each on a table of ENTRIES games ----
declare -A port pid
start_server() { # start_server NAME DB
  "$build/quellix-scores" --db "$2" --listen 127.0.0.1:0 --data "$build/data" \
    --threads "$threads" 2>"$work/$1.log" &
  pid[$1]=$!
  pids+=($!)
  for _ in $(seq 300); do
    port[$1]=$(sed -nE 's/.*listening on 127\.0\.0\.1:([0-9]+).*/\1/p' "$work/$1.log")
    [ -n "${port[$1]}" ] && return 0
    sleep 0.1
  done
  echo "table_readers.sh: the $1 server did not start:" >&2
  cat "$work/$1.log" >&2
  exit 1
}
start_server sqlite "$work/table.sqlite"
start_server postgresql "$pg_url"

# The games go in straight through each database (the server made the tables when it started):
# verifying ten thousand games would take long and measure something else.
python3 - "$work/table.sqlite" "$entries" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=30)
n = int(sys.argv[2])
db.executemany(
    "INSERT INTO games (sha256, name, score, level, length_ms, date_unix, recording) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)",
    ((format(i, "064x"), "P%d" % i, (i * 7919) % 100000, 1 + i % 9, 60000 + i,
      1798272000 + i, bytes(2048)) for i in range(1, n + 1)))
db.commit()
EOF
psql_at -d bench -c "INSERT INTO quellix_games (sha256, name, score, level, length_ms, date_unix,
  recording) SELECT lpad(to_hex(i), 64, '0'), 'P' || i, (i * 7919) % 100000, 1 + i % 9,
  60000 + i, 1798272000 + i, decode(repeat('00', 2048), 'hex')
  FROM generate_series(1, $entries) AS i; ANALYZE quellix_games"

rss() { sed -nE 's/^VmRSS:\s+([0-9]+) kB/\1/p' "/proc/$1/status" | awk '{printf "%.1f MB", $1 / 1024}'; }
path="/api/table?limit=$limit&offset=0"
echo "$readers readers, $seconds s a round, $entries games, $limit a request, $threads server threads"
for name in sqlite postgresql; do echo "$name at rest: $(rss "${pid[$name]}")"; done
for round in $(seq "$rounds"); do
  for name in sqlite postgresql; do
    "$readers_program" "http://127.0.0.1:${port[$name]}" "$readers" 2 "$path" >"$work/warm-up"
    grep -q ' failures 0 ' "$work/warm-up" || echo "round $round, $name, warm-up: $(cat "$work/warm-up")"
    line=$("$readers_program" "http://127.0.0.1:${port[$name]}" "$readers" "$seconds" "$path")
    echo "round $round, $name: $line; server $(rss "${pid[$name]}")"
  done
done
