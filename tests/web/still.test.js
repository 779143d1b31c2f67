// The page while nothing on the screen moves: the menu, the name entry and a paused game let
// the page sleep until the player does something. The program is woken only now and then, to
// look for a pad, and Chromium is not kept reading pads that are not there; yet a mouse moved
// over the menu lights its item at once, and a pad plugged in at the menu is found and plays.
// All of it in Chromium's virtual time, so that the counts are the same on any machine.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const {
  guard, serve, launch, lowTable, screens, makeReferenceSite, prepareScreens, waitForScreen: waitFor, clickScreen,
  reachNameEntry,
} = require('./support');

const viewport = { width: 960, height: 720 };
// The standard layout's Start.
const START = 9;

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

// Before the page's scripts: counts of the program's waits and of its reads of the pads, how
// long the page held a listener for pads being connected (what keeps Chromium reading them),
// and the last frame the program sent (when, and a sum of its pixels: the canvas itself shows
// it at an animation frame, which comes at a pace of its own under virtual time).
// With window.testPad set, the pads the page finds are that one pad, as the test says.
function watchThePage() {
  window.still = { waits: 0, padReads: 0, watchedMs: 0, watchedSince: null, sentAt: null, frameSum: null };
  window.stillNow = () => ({
    waits: still.waits,
    padReads: still.padReads,
    watchedMs: still.watchedMs + (still.watchedSince === null ? 0 : performance.now() - still.watchedSince),
    at: performance.now(),
  });
  const pads = navigator.getGamepads ? navigator.getGamepads.bind(navigator) : () => [];
  navigator.getGamepads = () => {
    ++still.padReads;
    const pad = window.testPad;
    if (!pad) return pads();
    return [
      pad.connected
        ? {
            id: 'test pad',
            index: 0,
            connected: true,
            mapping: 'standard',
            timestamp: performance.now(),
            axes: pad.axes.slice(),
            buttons: pad.buttons.map((v) => ({ pressed: v > 0.5, touched: v > 0, value: v })),
          }
        : null,
    ];
  };
  const add = window.addEventListener;
  const remove = window.removeEventListener;
  const held = new Set();
  window.addEventListener = function (type, listener, options) {
    if (type === 'gamepadconnected') {
      if (held.size === 0) still.watchedSince = performance.now();
      held.add(listener);
    }
    return add.call(this, type, listener, options);
  };
  window.removeEventListener = function (type, listener, options) {
    if (type === 'gamepadconnected' && held.delete(listener) && held.size === 0) {
      still.watchedMs += performance.now() - still.watchedSince;
      still.watchedSince = null;
    }
    return remove.call(this, type, listener, options);
  };
  document.addEventListener('DOMContentLoaded', () => {
    const wait = Quellix.waitForInput;
    Quellix.waitForInput = function (ms, forFrame) {
      ++still.waits;
      return wait.call(this, ms, forFrame);
    };
    const show = Quellix.showFrame;
    Quellix.showFrame = function (rgb, width, height, now) {
      still.sentAt = performance.now();
      let sum = 0;
      for (let i = 0; i < rgb.length; ++i) sum = (sum * 31 + rgb[i]) % 1000000007;
      still.frameSum = sum;
      return show.call(this, rgb, width, height, now);
    };
  });
}

async function openPage(context) {
  await context.addInitScript(watchThePage);
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(server.url);
  await prepareScreens(page);
  return page;
}

// Runs the page's clock ms milliseconds on, as fast as the page gets through it.
async function virtualClock(page) {
  const cdp = await page.context().newCDPSession(page);
  return async (ms) => {
    const expired = new Promise((resolve) => cdp.once('Emulation.virtualTimeBudgetExpired', resolve));
    await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance', budget: ms });
    await expired;
  };
}

async function toMenu(page) {
  await waitFor(page, screens.title);
  await clickScreen(page, 160, 100);
  await waitFor(page, screens.level1);
  await page.keyboard.press('Escape');
  await waitFor(page, screens.menu);
  return virtualClock(page);
}

const stillStates = [
  { name: 'the open menu', reach: toMenu },
  {
    name: 'the name entry',
    reach: async (page) => {
      await waitFor(page, screens.title);
      // The low table in the player's folder, as a previous game would have left it; the
      // page loads again with it.
      await page.evaluate(async (table) => {
        await Quellix.afterStore();
        Module.FS.writeFile('/game/SCORE.DAT', table);
        await new Promise((resolve, reject) => Module.FS.syncfs(false, (e) => (e ? reject(e) : resolve())));
      }, lowTable);
      await page.reload();
      await prepareScreens(page);
      const { virtualTime } = await reachNameEntry(page);
      // What the page tells a screen reader when the name entry comes.
      assert.match(await page.evaluate(() => document.getElementById('spoken').textContent), /hi-score/);
      return virtualTime;
    },
  },
  {
    name: 'a paused game',
    reach: async (page) => {
      const virtualTime = await toMenu(page);
      await page.keyboard.press('Escape');
      await virtualTime(500);
      await page.evaluate(() => window.dispatchEvent(new Event('blur')));
      await virtualTime(100);
      assert.ok(await page.evaluate(() => !document.getElementById('paused').hidden), 'no paused sign');
      return virtualTime;
    },
  },
];

for (const state of stillStates) {
  test(`${state.name} left alone wakes the program at most about twice a second and reads no pad between looks`, { timeout: guard * 2 }, async () => {
    const context = await browser.newContext({ viewport });
    try {
      const page = await openPage(context);
      const virtualTime = await state.reach(page);
      // The first passes of the loop, and the end of what play had the page watch.
      await virtualTime(1500);
      const from = await page.evaluate(() => stillNow());
      await virtualTime(10000);
      const to = await page.evaluate(() => stillNow());
      const seconds = (to.at - from.at) / 1000;
      assert.ok(seconds >= 9.9, `${seconds} s of virtual time`);
      const waits = to.waits - from.waits;
      const padReads = to.padReads - from.padReads;
      const watched = (to.watchedMs - from.watchedMs) / (to.at - from.at);
      // A look for a pad is a tenth of a second each second: two waits and a read or so (the
      // timer tick alone would be 18 waits a second).
      assert.ok(waits <= 3 * seconds, `${waits} waits in ${seconds} s`);
      assert.ok(padReads <= 1.5 * seconds, `${padReads} reads of the pads in ${seconds} s`);
      assert.ok(watched <= 0.15, `the pads watched ${(100 * watched).toFixed(0)} % of the time`);
    } finally {
      await context.close();
    }
  });
}

test('in the open menu a moved mouse wakes the program at once and moves the cursor', { timeout: guard }, async () => {
  const context = await browser.newContext({ viewport });
  try {
    const page = await openPage(context);
    const virtualTime = await toMenu(page);
    await virtualTime(3000);
    const before = await page.evaluate(() => ({ at: performance.now(), ...still }));
    assert.ok(before.sentAt < before.at - 2000, 'the menu is not standing still');
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.move(box.x + (60 * box.width) / 320, box.y + (67 * box.height) / 200);
    // Before any time has passed: the program's wait ended with the move, and it drew.
    const moved = await page.evaluate(() => ({ at: performance.now(), ...still }));
    assert.ok(moved.at - before.at < 1, `${moved.at - before.at} ms passed`);
    assert.ok(moved.waits > before.waits, 'the program slept through the move');
    // Its frame goes as soon as the canvas has drawn the last one.
    await virtualTime(300);
    assert.notEqual((await page.evaluate(() => still)).frameSum, before.frameSum, 'no frame with the cursor moved');
  } finally {
    await context.close();
  }
});

test('a pad plugged in while the menu stands is found within about a second, and its Start goes back to the game', { timeout: guard }, async () => {
  const context = await browser.newContext({ viewport });
  try {
    await context.addInitScript(() => {
      window.testPad = { connected: false, axes: [0, 0, 0, 0], buttons: new Array(17).fill(0) };
    });
    const page = await openPage(context);
    const virtualTime = await toMenu(page);
    await virtualTime(2000);
    await page.evaluate(() => (testPad.connected = true));
    await virtualTime(1200);
    await page.evaluate((b) => (testPad.buttons[b] = 1), START);
    await virtualTime(150);
    await page.evaluate((b) => (testPad.buttons[b] = 0), START);
    // The game goes on where the menu stood: the picture there is the level's again (the
    // canvas shows it at an animation frame, which comes at its own pace under virtual time).
    const menu = () => page.evaluate((s) => likeness(s), screens.menu);
    for (let n = 0; n < 30 && (await menu()) >= 0.5; ++n) await virtualTime(100);
    assert.ok((await menu()) < 0.5, 'still in the menu');
  } finally {
    await context.close();
  }
});
