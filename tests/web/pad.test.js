// The page played with a game controller: navigator.getGamepads stubbed by an init script with
// a pad whose axes and buttons the test sets (the standard layout). A starts the game, Start
// opens the menu, the pad pulled out pauses, and at the name entry the page's on-screen
// keyboard writes the name into the table.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const {
  guard, serve, launch, lowTable, screens, makeReferenceSite, prepareScreens, waitForScreen: waitFor,
} = require('./support');

const viewport = { width: 960, height: 720 };
// The standard layout's numbers.
const A = 0;
const START = 9;
const DOWN = 13;

let site;
let server;
let browser;

before(async () => {
  site = makeReferenceSite();
  server = await serve(site);
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (site) fs.rmSync(site, { recursive: true, force: true });
});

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
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(server.url);
  await prepareScreens(page);
  return page;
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
  const context = await browser.newContext({ viewport });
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
  const context = await browser.newContext({ viewport });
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
  const context = await browser.newContext({ viewport });
  try {
    // The low table in the player's folder, as a previous game would have left it.
    const first = await openPage(context);
    await waitFor(first, screens.title);
    await first.evaluate(async (table) => {
      await Quellix.afterStore();
      Module.FS.writeFile('/game/SCORE.DAT', table);
      await new Promise((resolve, reject) => Module.FS.syncfs(false, (e) => (e ? reject(e) : resolve())));
    }, lowTable);
    await first.close();

    const page = await openPage(context);
    await waitFor(page, screens.title);
    await press(page, A, realTime);
    await waitFor(page, screens.level1);
    const cdp = await context.newCDPSession(page);
    const virtualTime = async (ms) => {
      const expired = new Promise((resolve) => cdp.once('Emulation.virtualTimeBudgetExpired', resolve));
      await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance', budget: ms });
      await expired;
    };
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
    for (;;) {
      await virtualTime(100);
      if (await page.evaluate((n) => Quellix.stores > n && !Quellix.storing, storesBefore)) break;
    }
    const table = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/game/SCORE.DAT')));
    assert.match(table, /\r\nQA;0;@$/, table);
    assert.ok(await page.evaluate(() => document.getElementById('keyboard').hidden), 'the keyboard stayed');
  } finally {
    await context.close();
  }
});
