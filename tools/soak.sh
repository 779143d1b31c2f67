#!/usr/bin/env bash
# tools/soak.sh FRAMES [PROCESSES] [SEED]: builds the sanitizer preset and plays FRAMES frames of
# random games under AddressSanitizer + UBSan, split over PROCESSES soaks at once (default 1),
# each with run numbers of its own, so that every run can be replayed from the seed (default 1)
# and its number. Fails on the first finding, which names the run and how to replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:?usage: tools/soak.sh FRAMES [PROCESSES] [SEED]}
processes=${2:-1}
seed=${3:-1}
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$(nproc)" --target quellix-soak >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
logs=build/sanitize/soak-logs
mkdir -p "$logs"
pids=()
for ((k = 0; k < processes; ++k)); do
  build/sanitize/quellix-soak --frames $(((frames + processes - 1) / processes)) --seed "$seed" \
    --first $((k * 1000000)) >"$logs/soak-$k.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$logs"/soak-*.log
sed -n 's/.*: \([0-9]*\) frames, the field checked in \([0-9]*\), .*/\1 \2/p' "$logs"/soak-*.log |
  awk '{ f += $1; c += $2 } END { print "soak: " f " frames, the field checked in " c }'
exit $status
