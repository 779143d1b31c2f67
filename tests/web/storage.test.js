// The player's storage across tabs and in browsers that keep nothing: two tabs that save one
// after the other both keep their entry, and a browser without usable storage still plays and
// says that the scores will not last.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const {
  guard, lowTable, screens, servedPage, waitForScreen, gameFile, reachNameEntry, press, typeName,
} = require('./support');

const viewport = { width: 640, height: 480 };
// Two zero scores both have a place: a new entry goes above the ones it ties with, and pushes
// out the last.
const tiedTable =
  'ONLY LOSERS CHEAT!;\r\nP1;900;\r\nP2;800;\r\nP3;700;\r\nP4;600;\r\nP5;500;\r\n' +
  'P6;400;\r\nP7;300;\r\nP8;200;\r\nP9;0;\r\nP10;0;@';

const web = servedPage();

test('two tabs at the name entry that save one after the other both keep their entry', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    await web.storeTable(context, tiedTable);
    // Both tabs read the table when they load, before either has saved.
    const first = await web.openPage(context);
    const second = await web.openPage(context);
    const firstGame = await reachNameEntry(first);
    const secondGame = await reachNameEntry(second);
    await typeName(first, firstGame.virtualTime, ['KeyA', 'KeyN', 'KeyN']);
    await typeName(second, secondGame.virtualTime, ['KeyB', 'KeyO', 'KeyB']);
    assert.match(await gameFile(second, 'SCORE.DAT'), /\r\nBOB;0;\r\nANN;0;@$/);

    const later = await web.openPage(context);
    await waitForScreen(later, screens.title);
    const table = await gameFile(later, 'SCORE.DAT');
    assert.match(table, /\r\nP8;200;\r\nBOB;0;\r\nANN;0;@$/, table);
  } finally {
    await context.close();
  }
});

test("a tab that wants to save waits for another tab's save, then reads what that one stored", { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const saving = await web.openPage(context);
    const waiting = await web.openPage(context);
    for (const page of [saving, waiting]) await waitForScreen(page, screens.title);
    const file = '/game/SCORE.DAT';
    await saving.evaluate((f) => Quellix.takeStorageTurn(f), file);
    await waiting.evaluate((f) => {
      window.turn = false;
      Quellix.takeStorageTurn(f).then(() => (window.turn = true));
    }, file);
    await saving.evaluate(async ({ f, table }) => {
      Module.FS.writeFile(f, table);
      await Quellix.storeFile(f);
    }, { f: file, table: tiedTable });
    // The first tab's save is in the storage, its turn not over: the other still waits.
    assert.equal(await waiting.evaluate(() => window.turn), false);
    assert.notEqual(await gameFile(waiting, 'SCORE.DAT'), tiedTable);
    await saving.evaluate(() => Quellix.endStorageTurn());
    await waiting.waitForFunction(() => window.turn, null, { timeout: 0 });
    assert.equal(await gameFile(waiting, 'SCORE.DAT'), tiedTable);
    await waiting.evaluate(() => Quellix.endStorageTurn());
  } finally {
    await context.close();
  }
});

test('a tab that starts while another saves waits for that save and starts from its table', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const saving = await web.openPage(context);
    await waitForScreen(saving, screens.title);
    const file = '/game/SCORE.DAT';
    await saving.evaluate((f) => Quellix.takeStorageTurn(f), file);
    // The new tab has read the storage and keeps its first table there, in its turn.
    const starting = await web.openPage(context);
    await starting.waitForFunction(() => Module.FS && Module.FS.analyzePath('/game/SCORE.DAT').exists, null,
      { timeout: 0 });
    await saving.evaluate(async ({ f, table }) => {
      Module.FS.writeFile(f, table);
      await Quellix.storeFile(f);
      Quellix.endStorageTurn();
    }, { f: file, table: tiedTable });
    await waitForScreen(starting, screens.title);
    assert.equal(await gameFile(starting, 'SCORE.DAT'), tiedTable);
    const later = await web.openPage(context);
    await waitForScreen(later, screens.title);
    assert.equal(await gameFile(later, 'SCORE.DAT'), tiedTable);
  } finally {
    await context.close();
  }
});

// What browsers that keep nothing for a page do: no IndexedDB at all, one that throws when
// looked at (storage blocked), one whose open throws, and one whose open fails a moment later.
const keepNothing = {
  'no IndexedDB': () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
  'blocked storage': () =>
    Object.defineProperty(window, 'indexedDB', {
      get() {
        throw new DOMException('The operation is insecure.', 'SecurityError');
      },
    }),
  'an open that throws': () =>
    Object.defineProperty(window, 'indexedDB', {
      value: {
        open() {
          throw new DOMException('The operation is insecure.', 'SecurityError');
        },
      },
    }),
  'an open that fails': () =>
    Object.defineProperty(window, 'indexedDB', {
      value: {
        open() {
          const request = { error: new DOMException('A mutation operation was attempted.', 'InvalidStateError') };
          setTimeout(() => request.onerror({ target: request, preventDefault() {} }), 10);
          return request;
        },
      },
    }),
};

test('a browser that keeps nothing still plays, saves for the page and says the scores will not be kept', { timeout: guard }, async () => {
  for (const [name, plant] of Object.entries(keepNothing)) {
    const context = await web.browser.newContext({ viewport });
    try {
      await context.addInitScript(plant);
      const page = await web.openPage(context);
      // The game reads its table once the title is left: a low one puts this game in it.
      await waitForScreen(page, screens.title);
      await page.evaluate((table) => Module.FS.writeFile('/game/SCORE.DAT', table), lowTable);
      const { virtualTime } = await reachNameEntry(page);
      const notice = page.locator('#notice');
      assert.ok(await notice.isVisible(), name);
      assert.match(await notice.textContent(), /The scores will not be kept/, name);
      assert.equal(await page.evaluate(() => document.getElementById('failure').hidden), true, name);
      // The name entry takes the name and the game goes on to its table.
      for (const key of ['KeyB', 'KeyO', 'KeyB']) await press(page, virtualTime, key);
      await page.keyboard.press('Enter');
      while (!/\r\nBOB;0;@$/.test(await gameFile(page, 'SCORE.DAT'))) await virtualTime(200);
      assert.equal(await page.evaluate(() => Quellix.storing), false, name);
    } finally {
      await context.close();
    }
  }
});
