// The page played with a game controller: navigator.getGamepads stubbed by an init script with
// a pad whose axes and buttons the test sets (the standard layout). A starts the game, Start
// opens the menu, the pad pulled out pauses, and at the name entry the page's on-screen
// keyboard writes the name into the table.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const {
  guard, lowTable, screens, servedPage, waitForScreen: waitFor, gameFile, virtualClock, waitForSave,
} = require('./support');

const viewport = { width: 960, height: 720 };
// The standard layout's numbers.
const A = 0;
const START = 9;
const DOWN = 13;

const web = servedPage();

// The pad the page finds: connected, its axes and its buttons' values, all the test's to set.
function stubPad() {
  window.testPad = { connected: true, axes: [0, 0, 0, 0], buttons: new Array(17).fill(0) };
  navigator.getGamepads = () => [
    window.testPad.connected
      ? {
          id: 'test pad',
          index: 0,
          connected: true,
          mapping: 'standard',
          timestamp: performance.now(),
          axes: window.testPad.axes.slice(),
          buttons: window.testPad.buttons.map((v) => ({ pressed: v > 0.5, touched: v > 0, value: v })),
        }
      : null,
  ];
}

async function openPage(context) {
  await context.addInitScript(stubPad);
  return web.openPage(context);
}

// The button held for a while and let go, in real time or in the virtual time given.
async function press(page, button, wait) {
  await page.evaluate((b) => (testPad.buttons[b] = 1), button);
  await wait(150);
  await page.evaluate((b) => (testPad.buttons[b] = 0), button);
  await wait(150);
}
const realTime = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('A starts the game and Start opens the menu', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const page = await openPage(context);
    await waitFor(page, screens.title);
    await press(page, A, realTime);
    await waitFor(page, screens.level1);
    await press(page, START, realTime);
    await waitFor(page, screens.menu);
  } finally {
    await context.close();
  }
});

test('the pad pulled out in play pauses the game under the sign', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const page = await openPage(context);
    await waitFor(page, screens.title);
    await press(page, A, realTime);
    await waitFor(page, screens.level1);
    assert.ok(await page.evaluate(() => document.getElementById('paused').hidden));
    await page.evaluate(() => (testPad.connected = false));
    await page.waitForFunction(() => !document.getElementById('paused').hidden, null, { timeout: 0 });
  } finally {
    await context.close();
  }
});

test('at the name entry the on-screen keyboard writes the name into the table', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    await web.storeTable(context, lowTable, openPage);

    const page = await openPage(context);
    await waitFor(page, screens.title);
    await press(page, A, realTime);
    await waitFor(page, screens.level1);
    const virtualTime = await virtualClock(page);
    assert.ok(await page.evaluate(() => document.getElementById('keyboard').hidden), 'a keyboard in play');
    await virtualTime(130000);
    assert.ok(await page.evaluate(() => !document.getElementById('keyboard').hidden), 'no keyboard');
    const chosen = () => page.evaluate(() => document.querySelector('#keyboard .chosen').textContent);
    assert.equal(await chosen(), '1');
    const storesBefore = await page.evaluate(() => Quellix.stores);
    await press(page, DOWN, virtualTime);
    assert.equal(await chosen(), 'Q');
    await press(page, A, virtualTime);
    await press(page, DOWN, virtualTime);
    await press(page, A, virtualTime);
    await press(page, START, virtualTime);
    await waitForSave(page, virtualTime, storesBefore);
    const table = await gameFile(page, 'SCORE.DAT');
    assert.match(table, /\r\nQA;0;@$/, table);
    assert.ok(await page.evaluate(() => document.getElementById('keyboard').hidden), 'the keyboard stayed');
  } finally {
    await context.close();
  }
});
