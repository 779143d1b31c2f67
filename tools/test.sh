#!/usr/bin/env bash
# Builds and runs every test, in the normal build and under AddressSanitizer + UBSan, the
# latter with g++ and with clang, whose sanitizers each catch faults the other misses.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
for preset in debug sanitize sanitize-clang; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# The fuzzers, briefly: each over its seeds and then a fixed number of inputs of its own.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
# The installed program, its desktop files and the Debian package, from the debug build.
tests/install/run.sh build/debug
tests/web/run.sh  # the web page, in headless Chromium
