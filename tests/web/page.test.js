// The page in real time, as a player meets it: the title, a click into level 1, the menu,
// and a name typed into the hi-score table that is still there after a reload. The long wait
// for the level clock to run out passes in Chromium's virtual time.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {
  guard, makeSite, lowTable, screens, servedPage, prepareScreens: prepare, waitForScreen: waitFor, gameFile,
  clickScreen: click, reachNameEntry, waitForSave, press, typeName,
} = require('./support');

const viewport = { width: 960, height: 720 };

const web = servedPage();

test('the title screen appears, a click starts level 1 and ESC opens the menu', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const page = await web.openPage(context);
    await waitFor(page, screens.title);
    await click(page, 160, 100);
    await waitFor(page, screens.level1);
    await page.keyboard.press('Escape');
    await waitFor(page, screens.menu);
    // The keys the game takes never scroll the page: the page keeps the browser from acting on
    // them, which a listener after the page's own sees.
    await page.evaluate(() => {
      window.keysSeen = [];
      window.addEventListener('keydown', (e) => keysSeen.push(`${e.code} ${e.defaultPrevented}`));
    });
    const scrollKeys = ['Space', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'];
    for (const key of scrollKeys) await page.keyboard.press(key);
    assert.deepEqual(await page.evaluate(() => keysSeen), scrollKeys.map((key) => `${key} true`));
  } finally {
    await context.close();
  }
});

test('the first visit stocks the default table, and a later visit keeps the stored one', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const first = await web.openPage(context);
    await waitFor(first, screens.title);
    const defaults = await gameFile(first, 'SCORE.DAT');
    assert.match(defaults, /^ONLY LOSERS CHEAT!;/);
    assert.notEqual(defaults, lowTable);
    await first.close();

    await web.storeTable(context, lowTable);
    const second = await web.openPage(context);
    await waitFor(second, screens.title);
    assert.equal(await gameFile(second, 'SCORE.DAT'), lowTable);
  } finally {
    await context.close();
  }
});

test('a name typed after game over is in the table after a reload, and after another', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    await web.storeTable(context, lowTable);
    const page = await web.openPage(context);
    const { virtualTime } = await reachNameEntry(page);
    await typeName(page, virtualTime, ['KeyB', 'KeyO', 'KeyB']);
    await page.close();

    for (let visit = 0; visit < 2; ++visit) {
      const again = await web.openPage(context);
      await waitFor(again, screens.title);
      const table = await gameFile(again, 'SCORE.DAT');
      assert.match(table, /\r\nBOB;0;@$/, table);
      assert.doesNotMatch(table, /CAPTAIN WALL/);
      await again.close();
    }
  } finally {
    await context.close();
  }
});

test('a key whose code is KeyQ and which types "a" enters A', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    await web.storeTable(context, lowTable);
    const page = await web.openPage(context);
    const { cdp, virtualTime } = await reachNameEntry(page);
    const storesBefore = await page.evaluate(() => Quellix.stores);
    // As a French (AZERTY) keyboard reports its A key.
    for (const type of ['keyDown', 'keyUp']) {
      await cdp.send('Input.dispatchKeyEvent', { type, code: 'KeyQ', key: 'a', windowsVirtualKeyCode: 65 });
    }
    await virtualTime(200);
    await page.keyboard.press('Enter');
    await waitForSave(page, virtualTime, storesBefore);
    assert.match(await gameFile(page, 'SCORE.DAT'), /\r\nA;0;@$/);
  } finally {
    await context.close();
  }
});

test('the game quit from its menu leaves its last screen and a "Play again" button', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const page = await web.openPage(context);
    await waitFor(page, screens.title);
    await click(page, 160, 100);
    await waitFor(page, screens.level1);
    await page.keyboard.press('Escape');
    await waitFor(page, screens.menu);
    await click(page, 60, 100);
    await page.waitForFunction(() => document.body.dataset.state === 'over', null, { timeout: 0 });
    assert.equal(await page.evaluate(() => document.body.dataset.status), '0');
    // The text screen the game left, 80 columns of 8 x 8 cells.
    assert.equal(await page.evaluate(() => document.getElementById('screen').width), 640);
    assert.ok(await page.getByRole('button', { name: 'Play again' }).isVisible());
    await Promise.all([page.waitForEvent('load'), page.getByRole('button', { name: 'Play again' }).click()]);
    await prepare(page);
    await waitFor(page, screens.title);
  } finally {
    await context.close();
  }
});

test('a file of the page that cannot be fetched is said in words', { timeout: guard }, async () => {
  for (const missing of ['quellix.js', 'quellix.wasm', 'quellix.data']) {
    const broken = makeSite();
    fs.rmSync(path.join(broken, missing));
    fs.symlinkSync(broken, path.join(web.site, `without-${missing}`));
    const page = await web.browser.newPage({ viewport });
    try {
      await page.goto(`${web.server.url}without-${missing}/`);
      await page.waitForFunction(() => document.body.dataset.state === 'failed', null, { timeout: 0 });
      const failure = page.locator('#failure');
      assert.ok(await failure.isVisible(), missing);
      assert.match(await failure.textContent(), /could not be loaded/, missing);
    } finally {
      await page.close();
      fs.rmSync(broken, { recursive: true, force: true });
    }
  }
});

test('losing the focus releases the game and shows the paused sign until the player is back', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const page = await web.openPage(context);
    await waitFor(page, screens.title);
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await page.waitForFunction(() => !document.getElementById('paused').hidden, null, { timeout: 0 });
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await page.waitForFunction(() => document.getElementById('paused').hidden, null, { timeout: 0 });
  } finally {
    await context.close();
  }
});

// A browser whose storage never answers (a stuck IndexedDB): the game starts all the same, a
// few seconds late, and the page says that the hi-scores are not kept.
test('a storage that never answers delays the start only a few seconds and is said on the page', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    await context.addInitScript(() => {
      const silent = () => ({});
      Object.defineProperty(window, 'indexedDB', { value: { open: silent, deleteDatabase: silent } });
    });
    const page = await web.openPage(context);
    await waitFor(page, screens.title);
    const notice = page.locator('#notice');
    assert.ok(await notice.isVisible());
    assert.match(await notice.textContent(), /hi-scores kept in this browser could not be read/);
    assert.match(await notice.textContent(), /did not answer/);
  } finally {
    await context.close();
  }
});

test('a save the storage never answers lets the game go on and is said on the page', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    await web.storeTable(context, lowTable);
    const page = await web.openPage(context);
    await waitFor(page, screens.title);
    // From now on the storage takes requests and never answers.
    await page.evaluate(() => {
      const unanswered = () => ({});
      IDBDatabase.prototype.transaction = () => ({ objectStore: () => ({ get: unanswered, put: unanswered }) });
    });
    const { virtualTime } = await reachNameEntry(page);
    for (const key of ['KeyB', 'KeyO', 'KeyB']) await press(page, virtualTime, key);
    await page.keyboard.press('Enter');
    const notice = page.locator('#notice');
    while (!(await notice.isVisible())) await virtualTime(500);
    assert.match(await notice.textContent(), /hi-score could not be stored/);
    assert.equal(await page.evaluate(() => Quellix.storing), false);
    assert.match(await gameFile(page, 'SCORE.DAT'), /\r\nBOB;0;@$/);
  } finally {
    await context.close();
  }
});
