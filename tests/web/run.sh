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
node --test pixels.test.js page.test.js storage.test.js loading.test.js offline.test.js pad.test.js touch.test.js web_sh.test.js world_table.test.js recordings.test.js replay_controls.test.js still.test.js
