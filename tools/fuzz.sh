#!/usr/bin/env bash
# tools/fuzz.sh SECONDS [JOBS]: builds the fuzz preset and runs every fuzzer for SECONDS, all at
# the same time, each as JOBS processes (default 1) on a corpus of its own that is kept in
# build/fuzz/corpus/ so that the next run goes on from it. Prints how many inputs each fuzzer
# tried; an input that fails is kept in build/fuzz/findings/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: tools/fuzz.sh SECONDS [JOBS]}
jobs=${2:-1}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
build=$PWD/build/fuzz
readers=(pcx score_file script request)
# The server's requests have seeds of their own, beside fuzz_seeds' folder.
seeds_of() {
  if [ "$1" = request ]; then echo "$build/fuzz/request-seeds"; else echo "$build/fuzz-seeds/$1"; fi
}
mkdir -p "$build/findings"
for reader in "${readers[@]}"; do
  mkdir -p "$build/corpus/$reader" "$build/logs/$reader"
  rm -f "$build/logs/$reader"/*.log
  # Each job writes fuzz-N.log in the folder it starts in; the game's console lines are dropped.
  (cd "$build/logs/$reader" &&
    "$build/fuzz_$reader" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
      -close_fd_mask=1 -artifact_prefix="$build/findings/$reader-" \
      "$build/corpus/$reader" "$(seeds_of "$reader")" >/dev/null 2>&1 || true) &
done
wait

status=0
for reader in "${readers[@]}"; do
  runs=$(cat "$build/logs/$reader"/fuzz-*.log | sed -n 's/^Done \([0-9]*\) runs.*/\1/p' |
    awk '{ s += $1 } END { print s + 0 }')
  found=$(find "$build/findings" -name "$reader-*" | wc -l)
  echo "fuzz_$reader: $runs inputs in $seconds s x $jobs, $found findings," \
    "corpus $(find "$build/corpus/$reader" -type f | wc -l) inputs"
  [ "$found" -eq 0 ] || status=1
done
exit $status
