// The page while it loads: a sign with progress that goes when the game runs, a missing file
// said in one sentence with a Reload button, a start that puts no error in the console, and
// the tab's icon and the manifest the browser asks for.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {
  guard, makeSite, screens, servedPage, prepareScreens, waitForScreen, webBuild,
} = require('./support');

const viewport = { width: 640, height: 480 };

const web = servedPage();

test('the loading sign shows the progress of a slow load and goes when the game runs', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    // About two seconds for the program and its data.
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 20, downloadThroughput: 400 * 1024, uploadThroughput: 400 * 1024,
    });
    await page.goto(web.server.url);
    const sign = page.locator('#loading');
    assert.ok(await sign.isVisible());
    assert.equal(await sign.getAttribute('role'), 'status');
    assert.match(await sign.textContent(), /Loading the game/);
    // Some part loaded, not all: the bar moves.
    await page.waitForFunction(() => {
      const bar = document.querySelector('#loading progress');
      return bar.value > 0.1 && bar.value < 0.9;
    }, null, { polling: 20, timeout: 0 });
    assert.match(await sign.textContent(), /\d+ %/);
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1,
    });
    await prepareScreens(page);
    await waitForScreen(page, screens.title);
    await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 0 });
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  } finally {
    await context.close();
  }
});

test('a missing program or data file is said in one sentence with a Reload button that tries again', { timeout: guard }, async () => {
  for (const missing of ['quellix.wasm', 'quellix.data', 'quellix.js']) {
    const broken = makeSite();
    fs.rmSync(path.join(broken, missing));
    fs.symlinkSync(broken, path.join(web.site, `lacking-${missing}`));
    const context = await web.browser.newContext({ viewport });
    try {
      const page = await context.newPage();
      await page.goto(`${web.server.url}lacking-${missing}/`);
      await page.waitForFunction(() => document.body.dataset.state === 'failed', null, { timeout: 0 });
      const failure = page.locator('#failure');
      assert.equal(
        (await failure.innerText()).split('\n')[0],
        `The game could not be loaded: ${missing} was not found. Reload to try again.`
      );
      assert.ok(await page.locator('#loading').isHidden(), missing);
      // The file is back: the button's reload starts the game.
      fs.symlinkSync(path.join(webBuild, missing), path.join(broken, missing));
      await Promise.all([page.waitForEvent('load'), page.getByRole('button', { name: 'Reload' }).click()]);
      await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 0 });
    } finally {
      await context.close();
      fs.rmSync(path.join(web.site, `lacking-${missing}`));
      fs.rmSync(broken, { recursive: true, force: true });
    }
  }
});

test('a program the browser cannot start is said as such, not in the runtime\'s words', { timeout: guard }, async () => {
  const broken = makeSite();
  fs.rmSync(path.join(broken, 'quellix.wasm'));
  fs.writeFileSync(path.join(broken, 'quellix.wasm'), 'not a program');
  fs.symlinkSync(broken, path.join(web.site, 'damaged'));
  const context = await web.browser.newContext({ viewport });
  try {
    const page = await context.newPage();
    await page.goto(`${web.server.url}damaged/`);
    await page.waitForFunction(() => document.body.dataset.state === 'failed', null, { timeout: 0 });
    const text = await page.locator('#failure').innerText();
    assert.match(text, /^The game could not be loaded: quellix\.wasm could not be started by this browser\. Reload to try again\./);
    assert.doesNotMatch(text, /abort|RuntimeError|CompileError|wasm validation/i);
    assert.ok(await page.getByRole('button', { name: 'Reload' }).isVisible());
  } finally {
    await context.close();
    fs.rmSync(path.join(web.site, 'damaged'));
    fs.rmSync(broken, { recursive: true, force: true });
  }
});

test('a start to the title puts no error in the console, the start-up notice in its log', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const page = await context.newPage();
    const messages = [];
    page.on('console', (m) => messages.push({ type: m.type(), text: m.text() }));
    const asked = [];
    page.on('response', (r) => asked.push(`${r.status()} ${new URL(r.url()).pathname}`));
    await page.goto(web.server.url);
    await prepareScreens(page);
    await waitForScreen(page, screens.title);
    assert.deepEqual(messages.filter((m) => m.type === 'error' || m.type === 'warning'), []);
    assert.ok(messages.some((m) => m.type === 'log' && /Quellix by/.test(m.text)), JSON.stringify(messages));
    assert.deepEqual(asked.filter((line) => !/^(200|304) /.test(line)), []);
  } finally {
    await context.close();
  }
});

test('the tab\'s icon and the manifest\'s are the ones mkassets drew, and the manifest installs the page', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport });
  try {
    const page = await context.newPage();
    await page.goto(web.server.url);
    const icon = await page.evaluate(() => document.querySelector('link[rel=icon]').href);
    const manifestUrl = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
    const manifest = await (await page.request.get(manifestUrl)).json();
    assert.equal(manifest.name, 'Quellix');
    assert.equal(manifest.short_name, 'Quellix');
    assert.equal(manifest.display, 'fullscreen');
    assert.deepEqual(manifest.display_override, ['fullscreen', 'standalone']);
    assert.equal(manifest.orientation, 'landscape');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
    assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
    const drawn = [icon, ...manifest.icons.map((i) => new URL(i.src, manifestUrl).href), `${web.server.url}favicon.ico`];
    for (const url of drawn) {
      const response = await page.request.get(url);
      assert.equal(response.status(), 200, url);
      const name = new URL(url).pathname.split('/').pop();
      assert.ok((await response.body()).equals(fs.readFileSync(path.join(webBuild, name))), url);
    }
  } finally {
    await context.close();
  }
});
