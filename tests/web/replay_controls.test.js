// A replay's controls in the page: paused with Space, moved with the timeline and the keys, the
// canvas shows exactly what the headless host's straight replay shows at the same machine time
// (--shot-at), forward and back; at the end R watches it again, under + and - speeds.
'use strict';

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {
  guard, headless, servedPage, copyGameData, recordScript, canvasRgb, pngRgb, standsAt, dragTimeline,
} = require('./support');

const viewport = { width: 960, height: 720 };

// Through the title, a wall and its capture, then play standing still for a while.
const script = [
  'wait 500', 'mouse 160 100', 'click left', 'wait 300', 'tap 1', 'wait 500',
  'mouse 68 98', 'click left', 'wait 2500', 'mouse 150 100', 'click left', 'wait 9000',
].join('\n') + '\n';
const moments = [9000, 3000, 6500];

let work;

const web = servedPage({
  fill: (site) => {
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'quellix-replay-controls-'));
    copyGameData(work);
    fs.writeFileSync(path.join(work, 'script.txt'), script);
    recordScript(work, 'script.txt', 'watch.qrec');
    const shots = [];
    for (const ms of moments.concat([5000])) shots.push('--shot-at', String(ms), `at${ms}.png`);
    execFileSync(headless, ['--replay', 'watch.qrec', ...shots], { cwd: work, stdio: 'pipe' });
    for (const file of fs.readdirSync(work)) {
      if (file.endsWith('.png') || file.endsWith('.qrec')) fs.copyFileSync(path.join(work, file), path.join(site, file));
    }
  },
});

after(() => {
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

test('the timeline and the keys move a paused replay to the very pictures of a straight replay', { timeout: guard * 3 }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const page = await web.openPage(context, '?replay=watch.qrec');
    await page.waitForFunction(() => document.body.dataset.replay === 'playing', null, { timeout: guard });
    assert.ok(await page.locator('#replay-controls').isVisible());
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.body.dataset.replay === 'paused', null, { timeout: guard });

    // Forward past the capture, back before it, forward again: each a picture of its moment.
    for (const ms of moments) {
      await dragTimeline(page, ms);
      assert.ok((await canvasRgb(page)).equals(await pngRgb(page, `at${ms}.png`)), `the timeline to ${ms} ms`);
    }
    // Home and Right: the start, then 5 s on from it.
    await page.keyboard.press('Home');
    await page.keyboard.press('ArrowRight');
    await standsAt(page, 5000);
    assert.ok((await canvasRgb(page)).equals(await pngRgb(page, 'at5000.png')), 'Home and Right');
    assert.match(await page.locator('#replay-time').textContent(), /^0:05 \/ 0:1\d$/);

    // As fast as it goes to its end, and R again from the start.
    for (let k = 0; k < 6; ++k) await page.keyboard.press('Equal');
    assert.equal(await page.locator('#replay-speed').textContent(), 'max');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.body.dataset.state === 'replay-ended', null, { timeout: guard });
    assert.ok(await page.locator('#replay-ended').isVisible());
    // Back to 1x first, or the second time would be over as soon.
    for (let k = 0; k < 4; ++k) await page.keyboard.press('Minus');
    await page.waitForFunction(() => document.getElementById('replay-speed').textContent === '1x', null, { timeout: guard });
    await page.keyboard.press('KeyR');
    await page.waitForFunction(() => document.body.dataset.replay === 'playing', null, { timeout: guard });
    assert.ok(!(await page.locator('#replay-ended').isVisible()));
  } finally {
    await context.close();
  }
});
