// The page after one visit: with the network gone (the server stopped, the browser offline) a
// reload starts the game, a game is played and its name saved; a new build is taken on the
// next load, whole.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {
  guard, serve, launch, lowTable, screens, makeReferenceSite, openPageAt, prepareScreens, waitForScreen, gameFile,
  putTable, reachNameEntry, typeName,
} = require('./support');

const viewport = { width: 640, height: 480 };

let browser;

before(async () => {
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
});

// Until the page is in the worker's hands: the worker active and the page served by it.
async function keptByWorker(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((resolve) => setTimeout(resolve, 20));
  });
}

async function activeBuild(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || registration.waiting || registration.installing) return null;
    const channel = new MessageChannel();
    const answer = new Promise((resolve) => (channel.port1.onmessage = (e) => resolve(e.data)));
    registration.active.postMessage('build?', [channel.port2]);
    return answer;
  });
}

test('after one visit, with no network, a reload starts the game and a game is played and saved', { timeout: guard }, async () => {
  const site = makeReferenceSite();
  const server = await serve(site);
  let serving = true;
  const context = await browser.newContext({ viewport });
  try {
    const page = await openPageAt(context, server.url);
    await waitForScreen(page, screens.title);
    await keptByWorker(page);
    await putTable(page, lowTable);
    // The pictures the checks compare with, kept while they can still be fetched.
    await page.evaluate(async (pictures) => (await caches.open('references')).addAll(pictures),
      Object.values(screens).map((s) => s.picture));

    server.close();
    serving = false;
    await context.setOffline(true);
    const again = async () => {
      await page.reload();
      await prepareScreens(page);
      await waitForScreen(page, screens.title);
    };
    await again();
    const { virtualTime } = await reachNameEntry(page);
    await typeName(page, virtualTime, ['KeyB', 'KeyO', 'KeyB']);

    // A new page, as the page's virtual time stands still after the game.
    const later = await context.newPage();
    await later.goto(server.url);
    await prepareScreens(later);
    await waitForScreen(later, screens.title);
    assert.match(await gameFile(later, 'SCORE.DAT'), /\r\nBOB;0;@$/);
  } finally {
    await context.close();
    if (serving) server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
});

test('a new build is taken on the next load, all of it', { timeout: guard }, async () => {
  const site = makeReferenceSite();
  // The files a new build changes are the site's own, not links into the build.
  for (const file of ['sw.js', 'index.html']) {
    const real = fs.readFileSync(path.join(site, file));
    fs.rmSync(path.join(site, file));
    fs.writeFileSync(path.join(site, file), real);
  }
  const server = await serve(site);
  const context = await browser.newContext({ viewport });
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await keptByWorker(page);
    const first = await activeBuild(page);
    assert.match(first, /^[0-9a-f]{16}$/);

    const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
    fs.writeFileSync(path.join(site, 'sw.js'), worker.replace(`var build = '${first}'`, "var build = 'the-next-build'"));
    const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    fs.writeFileSync(path.join(site, 'index.html'), html.replace('<title>', '<meta name="build" content="next">\n<title>'));
    // As a deploy some time later: the server dates its files to the second, and a file of the
    // same second would pass the browser's check for a newer one as unchanged.
    const later = new Date(Date.now() + 60000);
    for (const file of ['sw.js', 'index.html']) fs.utimesSync(path.join(site, file), later, later);

    // This load finds the new build and takes it (or the next one does, if this one was
    // already playing); the load after that is the new build's, every file of it.
    await page.reload();
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration.active && !registration.waiting && !registration.installing;
    }, null, { polling: 50, timeout: 0 });
    for (let tries = 0; (await activeBuild(page)) !== 'the-next-build'; ++tries) {
      assert.ok(tries < 200, 'the new build never took over');
      await page.waitForTimeout(50);
    }
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 0 });
    assert.equal(await page.evaluate(() => QuellixLoading.build), 'the-next-build');
    assert.equal(await page.evaluate(() => document.querySelector('meta[name=build]')?.content), 'next');
    assert.deepEqual(await page.evaluate(() => caches.keys()), ['quellix-the-next-build']);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
});
