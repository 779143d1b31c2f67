#!/usr/bin/env bash
# Runs the world table on this machine: quellix-scores with an SQLite table on 127.0.0.1, and the
# game's web page wired to it, each on a port of its own.
#   tools/scores.sh                  the server on 127.0.0.1:8100, the page on http://localhost:8000/
#   SCORES_PORT=N PORT=M tools/scores.sh
#   SCORES_DB=FILE                   the table (default build/scores/scores.sqlite)
# Builds what is missing first (the release preset for the server, the web preset for the page).
# Ctrl+C stops both.
set -euo pipefail
cd "$(dirname "$0")/.."
scores_port=${SCORES_PORT:-8100}
page_port=${PORT:-8000}
for p in "$scores_port" "$page_port"; do
  if ! [[ $p =~ ^[0-9]+$ ]] || [ "$p" -lt 1 ] || [ "$p" -gt 65535 ]; then
    echo "scores.sh: SCORES_PORT and PORT must be port numbers from 1 to 65535, not '$p'" >&2
    exit 2
  fi
done
if [ "$scores_port" = "$page_port" ]; then
  echo "scores.sh: the server and the page need ports of their own (SCORES_PORT, PORT)" >&2
  exit 2
fi
db=${SCORES_DB:-build/scores/scores.sqlite}
mkdir -p "$(dirname "$db")"

tools/deps.sh
cmake --preset release >/dev/null
# The server checks every recording against the pictures it was made with: the data files too.
cmake --build --preset release -j "$(nproc)" --target quellix-scores quellix_data

page="http://localhost:$page_port/"
# The page reaches the server from its own origin; the server allows that origin only.
build/release/quellix-scores --db "$db" --listen "127.0.0.1:$scores_port" \
  --cors-origin "http://localhost:$page_port" --page-url "$page" \
  --public-url "http://localhost:$scores_port" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
# The page is told its server in its own address (?scores=), so that the page's build stays free
# of this machine's; tools/web.sh builds and serves it.
echo "The world table is at http://localhost:$scores_port/;" \
  "play with it at ${page}?scores=http://localhost:$scores_port"
PORT=$page_port tools/web.sh
