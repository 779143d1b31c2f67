#!/usr/bin/env bash
# The page's tests: builds the web preset (and with it, natively, the headless host whose
# pictures the page must match), then runs them in headless Chromium through Playwright.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-$(nproc)}"
cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node --test pixels.test.js page.test.js pad.test.js web_sh.test.js replay_controls.test.js
