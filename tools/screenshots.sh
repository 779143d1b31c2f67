#!/usr/bin/env bash
# Remakes the pictures in docs/screenshots/ from the scripts beside them, through the headless
# host of a build (default build/release), so the README always shows what the game shows.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
out=$PWD/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in "$out"/*.txt; do
  rm -f "$work"/*
  cp "$build"/data/* "$work"/
  cp "$script" "$work"/script.txt
  # A script may bring the hi-score table it starts with.
  table=${script%.txt}.dat
  [ -f "$table" ] && cp "$table" "$work"/SCORE.DAT
  (cd "$work" && "$build/quellix-headless" --time 10:00:00 script.txt >/dev/null)
  cp "$work"/*.png "$out"/
done
