#!/usr/bin/env bash
# Builds and runs every test: in the normal build and under AddressSanitizer + UBSan, the latter
# with g++ and with clang, whose sanitizers each catch faults the other misses; the fuzzers
# briefly; the installed program and the Debian package; the web page in headless Chromium.
# Prints one line per stage with its counts, what failed, and at the end one line
# "N passed, N failed" over every stage; exits non-zero when anything failed or a stage broke.
# The whole output of every build and test is in build/test-logs/STAGE.log.
#   JOBS=N tools/test.sh   (default: every processor)
set -uo pipefail
cd "$(dirname "$0")/.."
export JOBS=${JOBS:-$(nproc)}
logs=$PWD/build/test-logs
mkdir -p "$logs"
tty=0
[ -t 1 ] && tty=1

total_passed=0
total_failed=0
total_skipped=0
broken=()

# On a terminal, the line being written over with where a stage is; elsewhere nothing.
status() { [ "$tty" = 1 ] && printf '\r\033[K%s' "$*"; return 0; }

# stage_line STAGE PASSED FAILED SKIPPED: the stage's line, added to the totals.
stage_line() {
  local skipped=
  [ "$4" -gt 0 ] && skipped=", $4 skipped"
  status
  echo "$1: $2 passed, $3 failed$skipped"
  total_passed=$((total_passed + $2))
  total_failed=$((total_failed + $3))
  total_skipped=$((total_skipped + $4))
}

# stage_broke STAGE WHAT: a stage that could not run its tests; its log's end shows why.
stage_broke() {
  status
  echo "$1: BROKEN: $2 (the end of build/test-logs/$1.log follows)"
  tail -n 40 "$logs/$1.log" | sed 's/^/    /'
  broken+=("$1")
}

# build STAGE PRESET: configures and builds a preset into the stage's log, on a terminal with
# make's percentage on the status line.
build() {
  status "$1: configuring"
  cmake --preset "$2" >>"$logs/$1.log" 2>&1 || return 1
  cmake --build --preset "$2" -j "$JOBS" 2>&1 | tee -a "$logs/$1.log" |
    awk -v tty="$tty" -v stage="$1" '
      tty && match($0, /^\[ *[0-9]+%\]/) {
        printf "\r\033[K%s: building %s", stage, substr($0, 2, RLENGTH - 2); fflush()
      }'
}

# ctest_stage STAGE PRESET: runs a preset's tests; prints each failed test's output as it comes,
# and on a terminal the count so far on the status line.
ctest_stage() {
  local stage=$1 log=$logs/$1.log
  : >"$log"
  if ! build "$stage" "$2"; then
    stage_broke "$stage" "the $2 build failed"
    return
  fi
  status "$stage: testing"
  ctest --preset "$2" -j "$JOBS" --output-on-failure 2>&1 | tee -a "$log" |
    awk -v tty="$tty" -v stage="$stage" '
      function clear() { if (tty) printf "\r\033[K" }
      / Test +#[0-9]+: / && match($0, /^ *[0-9]+\/[0-9]+ /) {
        showing = 0
        if (/\*\*\*/ && !/\*\*\*Skipped/ && !/\(Disabled\)/) { clear(); print; showing = 1 }
        else if (tty) printf "\r\033[K%s: %s", stage, substr($0, RSTART, RLENGTH - 1)
        fflush(); next
      }
      /^ *Start +[0-9]+: / || /tests passed, .* tests failed out of/ { showing = 0; next }
      showing { print "    " $0; fflush() }'
  # ctest's own summary: "97% tests passed, 3 tests failed out of 120", and below it the tests
  # that did not run because they were skipped or disabled.
  local summary
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$summary" ]; then
    stage_broke "$stage" "ctest gave no summary"
    return
  fi
  local failed all skipped
  failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")
  all=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$summary")
  skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .* \((Skipped|Disabled)\)$' "$log")
  stage_line "$stage" $((all - failed - skipped)) "$failed" "$skipped"
  [ "$all" -gt 0 ] || stage_broke "$stage" "no tests were found"
}

# The installed program, its desktop files and the Debian package, from the debug build: each
# check says "ok: ..." or "FAIL: ..." on a line of its own.
install_stage() {
  local log=$logs/install.log
  : >"$log"
  if [ ! -x build/debug/quellix ]; then
    echo "the debug build has no program to install" >>"$log"
    stage_broke install "the debug build has no program"
    return
  fi
  status "install: installing, packaging and checking"
  local code=0
  tests/install/run.sh build/debug >>"$log" 2>&1 || code=$?
  local passed failed
  passed=$(grep -c '^ok: ' "$log")
  failed=$(grep -c '^FAIL: ' "$log")
  stage_line install "$passed" "$failed" 0
  if [ "$failed" -gt 0 ]; then
    grep -v '^ok: ' "$log" | tail -n 60 | sed 's/^/    /'
  elif [ "$code" != 0 ]; then
    stage_broke install "tests/install/run.sh stopped with status $code"
  fi
}

# The page in headless Chromium: node's test runner ends with "# pass N", "# fail N", ...
web_stage() {
  local log=$logs/web.log
  : >"$log"
  status "web: building the page and testing it"
  local code=0
  tests/web/run.sh >>"$log" 2>&1 || code=$?
  count() { sed -nE "s/^(# |ℹ )$1 ([0-9]+)$/\2/p" "$log" | tail -n 1; }
  local passed failed cancelled skipped
  passed=$(count pass)
  if [ -z "$passed" ]; then
    stage_broke web "tests/web/run.sh stopped with status $code before its tests ended"
    return
  fi
  failed=$(count fail)
  cancelled=$(count cancelled)
  skipped=$(count skipped)
  stage_line web "$passed" $((${failed:-0} + ${cancelled:-0})) "${skipped:-0}"
  if [ $((${failed:-0} + ${cancelled:-0})) -gt 0 ]; then
    # Node's report of each failed test: from its "not ok" to the end of its block.
    awk '/^ *not ok / { showing = 1 } /^ *ok / || /^(# |1\.\.)/ { showing = 0 } showing' "$log" |
      head -n 120 | sed 's/^/    /'
  elif [ "$code" != 0 ]; then
    stage_broke web "tests/web/run.sh stopped with status $code"
  fi
}

ctest_stage debug debug
ctest_stage sanitize sanitize
ctest_stage sanitize-clang sanitize-clang
# The fuzzers, briefly: each over its seeds and then a fixed number of inputs of its own.
ctest_stage fuzz fuzz
install_stage
web_stage

status
if [ ${#broken[@]} -gt 0 ]; then
  echo "broken: ${broken[*]} (whole logs in build/test-logs/)"
elif [ "$total_failed" -gt 0 ]; then
  echo "whole logs in build/test-logs/"
fi
[ "$total_skipped" -gt 0 ] && echo "$total_skipped skipped, counted neither way"
# A broken stage counts as one failure, so the last line never reads as all well when it is not.
echo "$total_passed passed, $((total_failed + ${#broken[@]})) failed"
[ "$total_failed" = 0 ] && [ ${#broken[@]} = 0 ]
