#!/bin/sh
# run_fuzzer.sh FUZZER SEEDS RUNS: runs FUZZER over the inputs in SEEDS and then for RUNS inputs
# of its own, from a fixed random seed. What it finds new goes to a folder that is thrown away,
# so the seeds stay as the build wrote them; an input that fails is kept in findings/ here.
set -eu
fuzzer=$1 seeds=$2 runs=$3
new=$(mktemp -d)
trap 'rm -rf "$new"' EXIT
mkdir -p findings
# The game's console lines go to standard output; the fuzzer reports on the error stream.
"$fuzzer" -runs="$runs" -seed=1 -close_fd_mask=1 -artifact_prefix=findings/ "$new" "$seeds"
