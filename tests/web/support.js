// What the page's tests share: the built page served on loopback, Debian's Chromium under
// Playwright, runs of the native headless host, pictures read back in the page, and the player's
// moves a test makes there (a click on the picture, a table stored, a name typed, virtual time).
'use strict';

const { before, after } = require('node:test');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');
const webBuild = process.env.QUELLIX_WEB_BUILD || path.join(root, 'build', 'web');
const headless = path.join(webBuild, 'native', 'quellix-headless');
const dataDir = path.join(webBuild, 'native', 'data');
const pageFiles = ['index.html', 'page.css', 'page.js', 'world_table.js', 'world_table.css', 'world_table_config.js', 'touch.js', 'controls.js', 'text_entry.js', 'recordings.css', 'recordings.js', 'replay_controls.css', 'replay_controls.js', 'replay_links.js', 'loading.js',
  'loading.css', 'manifest.webmanifest', 'sw.js', 'icon-32.png', 'icon-192.png', 'icon-512.png', 'favicon.ico',
  'quellix.js', 'quellix.wasm', 'quellix.data'];
const startTime = '10:00:00';
// A test that has not finished in this long is stuck (a page that never gets there): it fails
// instead of holding up the run. None comes near it.
const guard = 120000;

// A folder to serve: the page's files, and room for each case's script and pictures.
function makeSite() {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'quellix-web-'));
  for (const file of pageFiles) {
    const from = path.join(webBuild, file);
    if (!fs.existsSync(from)) throw new Error(`${from} is missing: build the web preset first`);
    fs.symlinkSync(from, path.join(site, file));
  }
  return site;
}

// python3's static file server on a free loopback port; resolves to { url, close }.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'], {
      cwd: folder,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /port (\d+)/.exec(out);
      if (m) resolve({ url: `http://127.0.0.1:${m[1]}/`, close: () => server.kill() });
    });
    server.stderr.resume();
    server.on('exit', (code) => reject(new Error(`the file server ended (${code}): ${out}`)));
  });
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
    .toString()
    .trim();
}

// A closed network: Chromium is told not to look for its services.
const closedNetwork = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];

function launch() {
  return chromium.launch({ executablePath: chromiumPath(), args: closedNetwork });
}

// The game's data files in folder (made if need be), for the headless host to run there.
function copyGameData(folder) {
  fs.mkdirSync(folder, { recursive: true });
  for (const file of fs.readdirSync(dataDir)) fs.copyFileSync(path.join(dataDir, file), path.join(folder, file));
  return folder;
}

// Runs the headless host on a script in a folder of its own (with the game's data and the
// table the script starts with); returns the folder, where its pictures are.
function runHeadless(scriptFile, tableFile, folder) {
  copyGameData(folder);
  fs.copyFileSync(scriptFile, path.join(folder, 'script.txt'));
  if (tableFile) {
    fs.copyFileSync(tableFile, path.join(folder, 'table.dat'));
    fs.copyFileSync(tableFile, path.join(folder, 'SCORE.DAT'));
  }
  execFileSync(headless, ['--time', startTime, 'script.txt'], { cwd: folder, stdio: 'pipe' });
  return folder;
}

// The headless host's recording of script (a path, or a file in folder) played in folder from
// the tests' start time, written there as recording; returns its bytes.
function recordScript(folder, script, recording) {
  execFileSync(headless, ['--time', startTime, '--record', recording, script], { cwd: folder, stdio: 'pipe' });
  return fs.readFileSync(path.join(folder, recording));
}

// Every script the pictures are compared on: the README's screenshots and the end-to-end runs.
function scriptCases() {
  const folders = [path.join(root, 'docs', 'screenshots'), path.join(__dirname, 'scripts')];
  const cases = [];
  for (const folder of folders) {
    for (const file of fs.readdirSync(folder).filter((f) => f.endsWith('.txt')).sort()) {
      const table = path.join(folder, file.replace(/\.txt$/, '.dat'));
      cases.push({
        name: `${path.basename(folder)}/${file}`,
        script: path.join(folder, file),
        table: fs.existsSync(table) ? table : null,
      });
    }
  }
  return cases;
}

// In the page: a PNG as { width, height, data } (RGBA), exactly as stored.
async function definePngReader(page) {
  await page.evaluate(() => {
    window.readPng = async (url) => {
      // A test that takes the network away keeps its pictures in a cache of its own first, and
      // finds them there when the fetch fails. (The network first: a page whose time is held
      // virtual gets no answer from the cache.)
      let response = null;
      try {
        response = await fetch(url);
      } catch (e) {
        response = null;
      }
      if (!response || !response.ok) response = (self.caches && (await caches.match(url))) || response;
      if (!response) throw new Error(`${url}: not to be had`);
      if (!response.ok) throw new Error(`${url}: ${response.status}`);
      const bitmap = await createImageBitmap(await response.blob(), {
        colorSpaceConversion: 'none',
        premultiplyAlpha: 'none',
      });
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const image = context.getImageData(0, 0, bitmap.width, bitmap.height);
      return { width: image.width, height: image.height, data: image.data };
    };
  });
}

// A table whose last row any score reaches, so that a game that just runs out of time ends in
// the name entry.
const lowTable =
  'ONLY LOSERS CHEAT!;\r\nP1;900;\r\nP2;800;\r\nP3;700;\r\nP4;600;\r\nP5;500;\r\n' +
  'P6;400;\r\nP7;300;\r\nP8;200;\r\nP9;100;\r\nP10;0;@';

// Parts of the headless host's pictures that only the screen in question shows; the pictures
// come from the title and menu scripts, drawn into the site by makeReferenceSite.
const screens = {
  title: { picture: 'reference/title/title.png', x0: 60, y0: 168, x1: 260, y1: 180 },
  level1: { picture: 'reference/menu/play.png', x0: 8, y0: 0, x1: 64, y1: 16 },
  menu: { picture: 'reference/menu/menu.png', x0: 20, y0: 62, x1: 108, y1: 110 },
};

// A site for the page with the headless host's pictures of the title and menu scripts beside it.
function makeReferenceSite() {
  const site = makeSite();
  for (const name of ['title', 'menu']) {
    const table = path.join(__dirname, 'scripts', `${name}.dat`);
    runHeadless(path.join(__dirname, 'scripts', `${name}.txt`), fs.existsSync(table) ? table : null,
      path.join(site, 'reference', name));
  }
  return site;
}

// A new page of context at url, its errors said on the console; setUp, when given, has the page
// before it loads (its size, a script of its own to run first).
async function loadPageAt(context, url, setUp) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  if (setUp) await setUp(page);
  await page.goto(url);
  return page;
}

// The same, with the reference pictures ready to compare the canvas with.
async function openPageAt(context, url, setUp) {
  const page = await loadPageAt(context, url, setUp);
  await prepareScreens(page);
  return page;
}

// A test file's site, served on loopback, and the browser its pages open in: registers the hooks
// that start them before the file's tests and stop them after. make gives the site's folder
// (the page's files with the reference pictures, unless told otherwise); fill, when given, puts
// the file's own files into it before it is served; ready, when given, starts what else the file
// needs once the site is served. (In one hook: the runner starts a file's before hooks together.)
// site, server and browser are there by the time the tests run.
function servedPage({ make = makeReferenceSite, fill, ready } = {}) {
  const web = {
    site: null,
    server: null,
    browser: null,
    // A page at the site's address followed by address (a query, a fragment or a folder).
    loadPage: (context, address = '', setUp) => loadPageAt(context, web.server.url + address, setUp),
    openPage: (context, address = '', setUp) => openPageAt(context, web.server.url + address, setUp),
    // Puts table in the player's folder, as a previous game would have left it, from a page
    // opened as the file opens its own (open, taking the context).
    async storeTable(context, table, open = web.openPage) {
      const page = await open(context);
      await waitForScreen(page, screens.title);
      await putTable(page, table);
      await page.close();
    },
  };
  before(async () => {
    web.site = make();
    if (fill) await fill(web.site);
    web.server = await serve(web.site);
    web.browser = await launch();
    if (ready) await ready(web);
  });
  after(async () => {
    if (web.browser) await web.browser.close();
    if (web.server) web.server.close();
    if (web.site) fs.rmSync(web.site, { recursive: true, force: true });
  });
  return web;
}

// The helpers the page tests use in the page (again after each reload): the reference pictures,
// decoded, and how much of a part of one the canvas shows.
async function prepareScreens(page) {
  await definePngReader(page);
  await page.evaluate(async (all) => {
    window.references = {};
    for (const screen of Object.values(all)) references[screen.picture] = await readPng(screen.picture);
    // The share of the part's pixels on the canvas that are as the reference shows them (stars
    // drift across the title; the rest stands still). Synchronous, so that a wait can poll it.
    window.likeness = (screen) => {
      const png = references[screen.picture];
      const canvas = document.getElementById('screen');
      if (canvas.width !== 320) return 0;
      const shown = canvas.getContext('2d').getImageData(0, 0, 320, 200).data;
      let same = 0;
      let all = 0;
      for (let y = screen.y0; y < screen.y1; ++y) {
        for (let x = screen.x0; x < screen.x1; ++x) {
          const i = (y * 320 + x) * 4;
          const j = (y * png.width + x) * 4;
          same += shown[i] === png.data[j] && shown[i + 1] === png.data[j + 1] && shown[i + 2] === png.data[j + 2];
          ++all;
        }
      }
      return same / all;
    };
  }, screens);
}

// Waits until the canvas shows the screen.
async function waitForScreen(page, screen) {
  await page.waitForFunction((s) => likeness(s) >= 0.98, screen, { polling: 50, timeout: 0 });
}

// A file of the player's folder as the page has it now.
async function gameFile(page, name) {
  return page.evaluate((n) => new TextDecoder().decode(Module.FS.readFile(`/game/${n}`)), name);
}

// Writes table as the player's SCORE.DAT once the page's storage is read, and stores it.
async function putTable(page, table) {
  await page.evaluate(async (t) => {
    await Quellix.afterStore();
    Module.FS.writeFile('/game/SCORE.DAT', t);
    await new Promise((resolve, reject) => Module.FS.syncfs(false, (e) => (e ? reject(e) : resolve())));
  }, table);
}

// The canvas as RGB bytes, and the same of a PNG beside the page.
async function canvasRgb(page) {
  return Buffer.from(await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = [];
    for (let i = 0; i < rgba.length; i += 4) rgb.push(rgba[i], rgba[i + 1], rgba[i + 2]);
    return rgb;
  }));
}
async function pngRgb(page, url) {
  return Buffer.from(await page.evaluate(async (u) => {
    const png = await readPng(u);
    const rgb = [];
    for (let i = 0; i < png.data.length; i += 4) rgb.push(png.data[i], png.data[i + 1], png.data[i + 2]);
    return rgb;
  }, url));
}

// The page point at the middle of a pixel of the game's screen (320 x 200), wherever the page's
// layout put the picture.
async function screenPoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + ((x + 0.5) * box.width) / 320, y: box.y + ((y + 0.5) * box.height) / 200 };
}

// A click on a pixel of the game's screen.
async function clickScreen(page, x, y) {
  const p = await screenPoint(page, x, y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await page.mouse.up();
}

// Chromium's virtual time through the session cdp, given to the page ms at a time: the level
// clock runs out in no time.
function virtualTimeOn(cdp) {
  return async (ms) => {
    const expired = new Promise((resolve) => cdp.once('Emulation.virtualTimeBudgetExpired', resolve));
    await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance', budget: ms });
    await expired;
  };
}
async function virtualClock(page) {
  return virtualTimeOn(await page.context().newCDPSession(page));
}

// Paused where the replay says it stands at or after ms; the canvas then has that frame.
async function standsAt(page, ms) {
  await page.waitForFunction((m) => document.body.dataset.replay === 'paused' &&
    Number(document.body.dataset.replayMomentMs) >= m && Number(document.body.dataset.replayMomentMs) < m + 100,
  ms, { timeout: guard });
  // An animation frame comes with a picture of the page: then the canvas is drawn.
  await page.screenshot();
  await page.screenshot();
}

// A paused replay's timeline dragged to ms and let go, as the player does it; resolves once the
// replay stands there.
async function dragTimeline(page, ms) {
  await page.evaluate((m) => {
    const timeline = document.getElementById('replay-timeline');
    timeline.value = String(m);
    timeline.dispatchEvent(new Event('input', { bubbles: true }));
    timeline.dispatchEvent(new Event('change', { bubbles: true }));
  }, ms);
  await standsAt(page, ms);
}

// From the title of a fresh page into a game that has run out of time, its name entry waiting;
// the two minutes pass in virtual time.
async function reachNameEntry(page) {
  await waitForScreen(page, screens.title);
  await clickScreen(page, 160, 100);
  await waitForScreen(page, screens.level1);
  const cdp = await page.context().newCDPSession(page);
  const virtualTime = virtualTimeOn(cdp);
  await virtualTime(130000);
  return { cdp, virtualTime };
}

// Lets the game go on in virtual time until its save has reached the storage. The storage
// works in real time, beside the virtual clock, so the page gets a little virtual time at a
// go until the save is there.
async function waitForSave(page, virtualTime, storesBefore) {
  for (;;) {
    await virtualTime(100);
    if (await page.evaluate((n) => Quellix.stores > n && !Quellix.storing, storesBefore)) return;
  }
}

// Each key down and up, and virtual time for the game to see it.
async function press(page, virtualTime, key) {
  await page.keyboard.press(key);
  await virtualTime(200);
}

// At the name entry: the keys, then Enter, and virtual time until the table is stored.
async function typeName(page, virtualTime, keys) {
  const storesBefore = await page.evaluate(() => Quellix.stores);
  for (const key of keys) await press(page, virtualTime, key);
  await page.keyboard.press('Enter');
  await waitForSave(page, virtualTime, storesBefore);
}

module.exports = {
  guard, root, webBuild, headless, dataDir, startTime, makeSite, serve, chromiumPath, closedNetwork, launch,
  copyGameData, runHeadless, recordScript, scriptCases, definePngReader, lowTable, screens, makeReferenceSite,
  loadPageAt, openPageAt, servedPage, prepareScreens, waitForScreen, gameFile, putTable, canvasRgb, pngRgb,
  screenPoint, clickScreen, virtualTimeOn, virtualClock, standsAt, dragTimeline, reachNameEntry, waitForSave,
  press, typeName,
};
