#!/usr/bin/env bash
# The first picture of the page over a slow line (1.6 Mbit/s, 150 ms unless KBIT and LATENCY say
# otherwise), served plain, gzip'd and brotli'd by a small server of the bench on loopback.
#
#   bench/web_load.sh [WEB_BUILD] [LOADS]     (default: build/web, 5 loads each)
#
# Needs the web preset's build and tests/web's npm packages (npm ci there).
set -euo pipefail
cd "$(dirname "$0")/.."
web=$(realpath "${1:-build/web}")
for f in "$web/quellix.wasm" tests/web/node_modules; do
  [[ -e $f ]] || { echo "web_load: $f is missing; build the web preset and run npm ci in tests/web" >&2; exit 1; }
done
NODE_PATH=$PWD/tests/web/node_modules exec node bench/web_load.js "$web" "${2:-5}"
