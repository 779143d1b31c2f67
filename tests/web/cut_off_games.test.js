// A game whose tab closes (or whose browser dies) in the middle keeps its recording: the next
// page keeps it under its own name, and the headless host replays it as a cut-off recording up
// to its last whole call. A page never takes the game of a tab that is still open, and a game
// that ends as games do leaves nothing behind in the storage. In real time: the pieces are kept
// by the recorder's flushes, a second of the game's clock apart.
'use strict';

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const {
  guard, headless, chromiumPath, closedNetwork, screens, servedPage, copyGameData, waitForScreen, clickScreen,
} = require('./support');

const viewport = { width: 960, height: 720 };
const keptLine = /^A game that was cut off when its tab closed was kept: (\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(?:-\d+)?\.qrec)$/;

let work;

const web = servedPage({
  fill: () => {
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'quellix-cut-off-'));
  },
});

after(() => {
  if (work && !process.env.KEEP) fs.rmSync(work, { recursive: true, force: true });
});

// noLocks: the page runs as in a browser without the Web Locks API.
async function openPage(context, { noLocks = false, address = '' } = {}) {
  const page = await web.openPage(context, address, async (fresh) => {
    await fresh.setViewportSize(viewport);
    if (noLocks) await fresh.addInitScript(() => Object.defineProperty(navigator, 'locks', { value: undefined }));
  });
  await waitForScreen(page, screens.title);
  return page;
}

// What the storage holds of each game in progress: { id: size }.
async function inProgress(page) {
  const games = await page.evaluate(() => Module.gamesInProgress());
  return Object.fromEntries(games.map((g) => [g.id, g.size]));
}

// Into level 1, and on until the storage holds more of this page's game than the recording had
// when the level was first shown: pieces of the game itself are kept. Returns the page's id.
async function playUntilKept(page) {
  await clickScreen(page, 160, 100);
  await waitForScreen(page, screens.level1);
  const atLevel = await page.evaluate(() => Module.FS.stat('/recording.unfinished').size);
  const id = await page.evaluate(() => Module.gameInProgressId);
  const box = await page.locator('#screen').boundingBox();
  for (let look = 0; look < 150; ++look) {
    if ((await inProgress(page))[id] > atLevel) return id;
    // The mouse goes on moving (in the screen's lower right, away from where the menu's
    // picture is compared), so that there is input to record.
    const x = 220 + (look % 2) * 60;
    const y = 150 + (look % 3) * 15;
    await page.mouse.move(box.x + ((x + 0.5) * box.width) / 320, box.y + ((y + 0.5) * box.height) / 200);
    await page.waitForTimeout(200);
  }
  assert.fail(`the storage never held more of the game than its ${atLevel} bytes at level 1`);
}

// The dated recordings of the player's folder, as this page has it.
async function recordings(page) {
  return page.evaluate(() => {
    const FS = Module.FS;
    if (!FS.analyzePath('/game/recordings').exists) return [];
    return FS.readdir('/game/recordings').filter((f) => /^\d{4}-.*\.qrec$/.test(f)).sort();
  });
}

async function notice(page) {
  return page.evaluate(() => {
    const n = document.getElementById('notice');
    return n.hidden ? '' : n.textContent;
  });
}

// The headless host's replay of a recording, in a folder with the game's data.
function replayHeadless(name, bytes) {
  const folder = copyGameData(path.join(work, name));
  fs.writeFileSync(path.join(folder, 'game.qrec'), bytes);
  return spawnSync(headless, ['--replay', 'game.qrec'], { cwd: folder, encoding: 'utf8' });
}

// A page that starts after the tab closed keeps what the storage had of its game, as a cut-off
// recording the headless host replays up to its last whole call; its pieces are gone.
async function checkKept(page, unfinished, storedSize, label) {
  const line = await notice(page);
  const m = keptLine.exec(line);
  assert.ok(m, `${label}: ${line}`);
  assert.deepEqual(await recordings(page), [m[1]], label);
  const kept = Buffer.from(await page.evaluate((n) => Array.from(Module.FS.readFile(`/game/recordings/${n}`)), m[1]));
  // All the storage had, and nothing the tab did not write.
  assert.ok(kept.length >= storedSize, `${label}: ${kept.length} bytes kept of ${storedSize} stored`);
  // (The tab may have flushed once more between the look at its recording and its end.)
  const common = Math.min(kept.length, unfinished.length);
  assert.ok(kept.subarray(0, common).equals(unfinished.subarray(0, common)), `${label}: not what the tab recorded`);
  const replayed = replayHeadless(label, kept);
  assert.equal(replayed.status, 0, `${label}: ${replayed.stderr}`);
  assert.match(replayed.stderr, /game\.qrec: cut off: the file stops short at machine time \d+ ms, and replays up to there/, label);
  assert.deepEqual(await inProgress(page), {}, label);
  return m[1];
}

test('a game whose tab closed in the middle is kept by the next page, and replays headless and in the page as far as it was kept', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const page = await openPage(context);
    const id = await playUntilKept(page);
    const stored = (await inProgress(page))[id];
    const unfinished = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/recording.unfinished'))));
    await page.close({ runBeforeUnload: false });

    const next = await openPage(context);
    const name = await checkKept(next, unfinished, stored, 'closed tab');
    // The page plays it too, to its end.
    const bytes = await next.evaluate((n) => Array.from(Module.FS.readFile(`/game/recordings/${n}`)), name);
    fs.writeFileSync(path.join(web.site, 'cut-off.qrec'), Buffer.from(bytes));
    const watching = await openPage(context, { address: '?replay=cut-off.qrec' });
    await watching.waitForFunction(() => document.body.dataset.state === 'replay-ended', null, { timeout: 0 });
    assert.equal(await watching.evaluate(() => document.body.dataset.status), '0');
    await watching.close();
    // Kept once: the page after that finds nothing more to keep.
    const third = await openPage(context);
    assert.equal(await notice(third), '');
    assert.equal((await recordings(third)).length, 1);
  } finally {
    await context.close();
  }
});

// Chromium of our own on a profile folder, under Playwright over its debugging port, so that it
// can be killed as a crash would end it and started again on the same profile.
async function startOwnChromium(profile) {
  const child = spawn(chromiumPath(), [
    '--headless=new', `--user-data-dir=${profile}`, '--remote-debugging-address=127.0.0.1',
    '--remote-debugging-port=0', ...closedNetwork,
    // As Playwright launches it for a test run as root.
    ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
    'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    let err = '';
    child.stderr.on('data', (chunk) => {
      err += chunk;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(err);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`chromium ended (${code}): ${err}`)));
  });
  child.stderr.resume();
  const own = await chromium.connectOverCDP(endpoint);
  return { child, browser: own, context: own.contexts()[0] };
}

test('a game whose browser was killed in the middle is kept when the browser starts again', { timeout: guard }, async () => {
  const profile = fs.mkdtempSync(path.join(work, 'profile-'));
  let own = await startOwnChromium(profile);
  try {
    const page = await openPage(own.context);
    const id = await playUntilKept(page);
    const stored = (await inProgress(page))[id];
    const unfinished = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/recording.unfinished'))));
    const ended = new Promise((resolve) => own.child.once('exit', resolve));
    own.child.kill('SIGKILL');
    await ended;
    own = await startOwnChromium(profile);
    const next = await openPage(own.context);
    await checkKept(next, unfinished, stored, 'killed browser');
  } finally {
    await own.browser.close().catch(() => {});
    own.child.kill('SIGKILL');
  }
});

test("a page that opens while two tabs play takes neither game; once one tab closes, the next page takes that one alone", { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const first = await openPage(context);
    const firstId = await playUntilKept(first);
    const second = await openPage(context);
    const secondId = await playUntilKept(second);

    const third = await openPage(context);
    assert.equal(await notice(third), '');
    assert.deepEqual(await recordings(third), []);
    const held = await inProgress(third);
    assert.ok(firstId in held && secondId in held, JSON.stringify(held));

    const stored = (await inProgress(first))[firstId];
    const unfinished = Buffer.from(await first.evaluate(() => Array.from(Module.FS.readFile('/recording.unfinished'))));
    await first.close({ runBeforeUnload: false });
    const fourth = await openPage(context);
    const line = keptLine.exec(await notice(fourth));
    assert.ok(line, await notice(fourth));
    assert.equal((await recordings(fourth)).length, 1);
    const kept = Buffer.from(await fourth.evaluate((n) => Array.from(Module.FS.readFile(`/game/recordings/${n}`)), line[1]));
    const common = Math.min(kept.length, unfinished.length);
    assert.ok(kept.length >= stored && kept.subarray(0, common).equals(unfinished.subarray(0, common)));
    // The second tab plays on, its game still its own.
    assert.deepEqual(Object.keys(await inProgress(fourth)), [secondId]);
    assert.ok(await second.evaluate(() => document.body.dataset.state === 'running'));
  } finally {
    await context.close();
  }
});

test('a game that ends as games do leaves no pieces in the storage, and no later page keeps it again', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const page = await openPage(context);
    await playUntilKept(page);
    await page.keyboard.press('Escape');
    await waitForScreen(page, screens.menu);
    await clickScreen(page, 60, 100);
    await page.waitForFunction(() => document.body.dataset.state === 'over', null, { timeout: 0 });
    assert.equal((await recordings(page)).length, 1);
    assert.deepEqual(await inProgress(page), {});
    await page.close({ runBeforeUnload: false });

    const next = await openPage(context);
    assert.equal(await notice(next), '');
    assert.equal((await recordings(next)).length, 1);
  } finally {
    await context.close();
  }
});

test("without Web Locks a page keeps no game as it goes and takes none, not even a closed tab's", { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const withLocks = await openPage(context);
    const id = await playUntilKept(withLocks);

    const without = await openPage(context, { noLocks: true });
    assert.equal(await notice(without), '');
    assert.deepEqual(await recordings(without), []);
    // Its own game flushes as any does, and none of it goes to the storage.
    await without.evaluate(() => {
      const flushed = Module.gameFlushed;
      window.flushes = 0;
      Module.gameFlushed = function () {
        ++window.flushes;
        return flushed.apply(this, arguments);
      };
    });
    await clickScreen(without, 160, 100);
    await waitForScreen(without, screens.level1);
    await without.waitForFunction(() => window.flushes >= 2, null, { timeout: 0 });
    assert.deepEqual(Object.keys(await inProgress(without)), [id]);

    const stored = (await inProgress(withLocks))[id];
    const unfinished = Buffer.from(await withLocks.evaluate(() => Array.from(Module.FS.readFile('/recording.unfinished'))));
    await withLocks.close({ runBeforeUnload: false });
    const stillWithout = await openPage(context, { noLocks: true });
    assert.equal(await notice(stillWithout), '');
    assert.deepEqual(await recordings(stillWithout), []);
    assert.deepEqual(Object.keys(await inProgress(stillWithout)), [id]);
    // A page that has the locks keeps it.
    await checkKept(await openPage(context), unfinished, stored, 'after pages without locks');
  } finally {
    await context.close();
  }
});
