#!/usr/bin/env bash
# The page's tests: builds the web preset (and with it, natively, the headless host whose
# pictures the page must match) and the world table's server, then runs them in headless
# Chromium through Playwright.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-$(nproc)}"
# The world table's test sends games to a real quellix-scores: the debug build's, unless
# QUELLIX_SCORES_BIN names one.
if [ -z "${QUELLIX_SCORES_BIN:-}" ]; then
  cmake --preset debug >/dev/null
  cmake --build --preset debug -j "${JOBS:-$(nproc)}" --target quellix-scores
fi
cd tests/web
npm ci --no-audit --no-fund --loglevel=error
# Each file runs a Chromium of its own, some of them several pages at once: half the machine's
# processors at a time keeps every page's timers on time, where one file per processor made a
# busy machine miss them.
jobs=$(( ${JOBS:-$(nproc)} / 2 ))
node --test --test-concurrency=$(( jobs > 0 ? jobs : 1 )) pixels.test.js page.test.js storage.test.js loading.test.js offline.test.js pad.test.js touch.test.js web_sh.test.js world_table.test.js recordings.test.js cut_off_games.test.js replay_controls.test.js replay_input.test.js still.test.js
