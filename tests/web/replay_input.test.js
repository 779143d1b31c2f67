// A replay in the page shows the recorded player's input as the window's I key does: the
// buttons held, and a square around each place clicked in the last second of the replay's time,
// on a layer over the picture; the picture itself stays the game's, exactly as the headless
// host shows it at that moment. I (or the Input button) hides it and shows it again.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { guard, headless, servedPage, copyGameData, recordScript, pngRgb, dragTimeline } = require('./support');

const viewport = { width: 960, height: 720 };

// Into level 1, then the right button held for two seconds at (100, 60), and on a while.
const script = [
  'wait 500', 'mouse 160 100', 'click left', 'wait 1500', 'mouse 100 60', 'press right', 'wait 2000',
  'release right', 'wait 4000',
].join('\n') + '\n';
// The right button went down at 2100 ms: still held at 2600, its mark on; both gone by 6000.
const holding = 2600;
const later = 6000;

const web = servedPage({
  fill: (site) => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quellix-replay-input-'));
    copyGameData(work);
    fs.writeFileSync(path.join(work, 'script.txt'), script);
    recordScript(work, 'script.txt', 'input.qrec');
    execFileSync(headless, ['--replay', 'input.qrec', '--shot-at', String(holding), `at${holding}.png`], { cwd: work, stdio: 'pipe' });
    for (const file of ['input.qrec', `at${holding}.png`]) fs.copyFileSync(path.join(work, file), path.join(site, file));
    fs.rmSync(work, { recursive: true, force: true });
  },
});

// What the page shows of the input: the buttons held, the marks' layer (its opaque pixels by
// colour, and whether it sits exactly over the picture), and the picture itself.
async function shown(page) {
  return page.evaluate(() => {
    const marks = document.getElementById('replay-marks');
    const screen = document.getElementById('screen');
    const a = marks.getBoundingClientRect();
    const b = screen.getBoundingClientRect();
    const data = marks.getContext('2d').getImageData(0, 0, marks.width, marks.height).data;
    const colours = {};
    const box = { x0: Infinity, y0: Infinity, x1: -1, y1: -1 };
    for (let i = 0; i < data.length; i += 4) {
      if (data[i + 3] !== 255) continue;
      const c = ((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]).toString(16).padStart(6, '0');
      colours[c] = (colours[c] || 0) + 1;
      const x = (i / 4) % marks.width;
      const y = Math.floor(i / 4 / marks.width);
      box.x0 = Math.min(box.x0, x);
      box.y0 = Math.min(box.y0, y);
      box.x1 = Math.max(box.x1, x);
      box.y1 = Math.max(box.y1, y);
    }
    const rgba = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    const rgb = [];
    for (let i = 0; i < rgba.length; i += 4) rgb.push(rgba[i], rgba[i + 1], rgba[i + 2]);
    return {
      held: [...document.querySelectorAll('#replay-buttons .held')].map((e) => e.className.split(' ')[1]),
      buttonsVisible: !document.getElementById('replay-buttons').hidden,
      overPicture: !marks.hidden && a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height,
      colours,
      box,
      picture: rgb,
    };
  });
}

test("a replay shows the recorded buttons and clicks over its picture, never in it; I hides them and shows them again", { timeout: guard * 2 }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const page = await web.openPage(context, '?replay=input.qrec');
    await page.waitForFunction(() => document.body.dataset.replay === 'playing', null, { timeout: guard });
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.body.dataset.replay === 'paused', null, { timeout: guard });

    await dragTimeline(page, holding);
    let now = await shown(page);
    assert.deepEqual(now.held, ['right']);
    assert.ok(now.buttonsVisible && now.overPicture);
    // One square in the right button's colour, around screen pixel (100, 60): two of the
    // layer's pixels to one of the screen's, the square 16 across.
    assert.deepEqual(Object.keys(now.colours), ['40d0ff']);
    assert.deepEqual(now.box, { x0: 192, y0: 112, x1: 209, y1: 129 });
    assert.deepEqual(now.picture, Array.from(await pngRgb(page, `at${holding}.png`)));

    await page.keyboard.press('KeyI');
    now = await shown(page);
    assert.deepEqual(now.colours, {});
    assert.equal(now.buttonsVisible, false);
    await page.locator('#replay-input').click();
    assert.equal(await page.locator('#replay-input').getAttribute('aria-pressed'), 'true');
    now = await shown(page);
    assert.deepEqual(Object.keys(now.colours), ['40d0ff']);
    assert.equal(now.buttonsVisible, true);

    await dragTimeline(page, later);
    now = await shown(page);
    assert.deepEqual(now.held, []);
    assert.deepEqual(now.colours, {});
  } finally {
    await context.close();
  }
});
