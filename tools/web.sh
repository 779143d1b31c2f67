#!/usr/bin/env bash
# Builds the game's web page and serves it on http://localhost:8000/ (PORT to change it).
# Installs what building it needs first, if anything is missing. Ctrl+C stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
port=${PORT:-8000}
echo "Quellix is at http://localhost:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
