#!/usr/bin/env bash
# Builds and runs every test, in the normal build and under AddressSanitizer + UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
for preset in debug sanitize; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# The fuzzers, briefly: each over its seeds and then a fixed number of inputs of its own.
cmake --preset fuzz >/dev/null; cmake --build --preset fuzz -j "$jobs"; ctest --preset fuzz -j "$jobs"
