// The page's recordings: a game played in the page is kept, downloaded and replayed by the
// headless host to the same screen and the same SCORE.DAT; a recording plays from an address,
// from the link itself and from a file dropped or picked; a damaged one is refused in one
// sentence, and no replay reaches the stored hi-scores. Long waits pass in Chromium's virtual
// time.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {
  guard, webBuild, serve, launch, lowTable, screens, makeReferenceSite, prepareScreens: prepare,
  waitForScreen: waitFor, startTime,
} = require('./support');

const viewport = { width: 960, height: 720 };
const headless = path.join(webBuild, 'native', 'quellix-headless');
const dataDir = path.join(webBuild, 'native', 'data');

let site;
let server;
let browser;
let work;

// A folder with the game's data, where the headless host runs.
function dataFolder(name) {
  const folder = path.join(work, name);
  fs.mkdirSync(folder, { recursive: true });
  for (const file of fs.readdirSync(dataDir)) fs.copyFileSync(path.join(dataDir, file), path.join(folder, file));
  return folder;
}

function headlessRun(folder, args) {
  return spawnSync(headless, args, { cwd: folder, encoding: 'utf8' });
}

// A recording of a script, made by the headless host on the script's table.
function record(name) {
  const folder = dataFolder(name);
  const table = path.join(__dirname, 'scripts', `${name}.dat`);
  if (fs.existsSync(table)) fs.copyFileSync(table, path.join(folder, 'SCORE.DAT'));
  execFileSync(headless, ['--time', startTime, '--record', 'run.qrec', path.join(__dirname, 'scripts', `${name}.txt`)],
    { cwd: folder, stdio: 'pipe' });
  return fs.readFileSync(path.join(folder, 'run.qrec'));
}

function base64url(bytes) {
  return Buffer.from(bytes).toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

before(async () => {
  site = makeReferenceSite();
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quellix-recordings-'));
  // Quit from the menu: short enough for a link. The whole game puts ACE into the table.
  fs.writeFileSync(path.join(site, 'quit.qrec'), record('quit'));
  fs.writeFileSync(path.join(site, 'ace.qrec'), record('game_over'));
  server = await serve(site);
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (site) fs.rmSync(site, { recursive: true, force: true });
  if (work && !process.env.KEEP) fs.rmSync(work, { recursive: true, force: true });
});

async function openPage(context, address = '') {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(server.url + address);
  await prepare(page);
  return page;
}

// A point of the game's screen on the page: the picture sits where the page's layout put it,
// with the page's buttons beside or below it.
async function at(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + ((x + 0.5) * box.width) / 320, y: box.y + ((y + 0.5) * box.height) / 200 };
}

async function click(page, x, y) {
  const p = await at(page, x, y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await page.mouse.up();
}

async function gameFile(page, name) {
  return page.evaluate((n) => new TextDecoder().decode(Module.FS.readFile(`/game/${n}`)), name);
}

async function virtualClock(page) {
  const cdp = await page.context().newCDPSession(page);
  return async (ms) => {
    const expired = new Promise((resolve) => cdp.once('Emulation.virtualTimeBudgetExpired', resolve));
    await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance', budget: ms });
    await expired;
  };
}

// Lets virtual time pass until condition holds in the page, for at most limit ms of it.
async function until(virtualTime, page, condition, limit = 60000) {
  for (let waited = 0; !(await page.evaluate(condition)); waited += 100) {
    if (waited > limit) {
      await page.screenshot({ path: path.join(work, 'stuck.png') });
      throw new Error(`still not so after a minute: ${condition} (the page: ${path.join(work, 'stuck.png')})`);
    }
    await virtualTime(100);
  }
}

async function storeLowTable(context) {
  const page = await openPage(context);
  await waitFor(page, screens.title);
  await page.evaluate(async (table) => {
    await Quellix.afterStore();
    Module.FS.writeFile('/game/SCORE.DAT', table);
    await new Promise((resolve, reject) => Module.FS.syncfs(false, (e) => (e ? reject(e) : resolve())));
  }, lowTable);
  await page.close();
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

// Under virtual time the game sees a press only when some time passes while it is held.
async function clickHeld(page, virtualTime, x, y) {
  const p = await at(page, x, y);
  await page.mouse.move(p.x, p.y);
  await virtualTime(100);
  await page.mouse.down();
  await virtualTime(100);
  await page.mouse.up();
  await virtualTime(300);
}
async function keyHeld(page, virtualTime, key) {
  await page.keyboard.down(key);
  await virtualTime(100);
  await page.keyboard.up(key);
  await virtualTime(200);
}

// A whole game in the page on the low table: into level 1, out of time, BOB in the table, the
// message box, the menu of the next game, and quit. Returns the menu's picture as the page
// showed it before the quit, and the table the game left.
async function playAGame(page) {
  await waitFor(page, screens.title);
  await click(page, 160, 100);
  await waitFor(page, screens.level1);
  // From here on the page's time is virtual, and moves only when told: a wait for a screen
  // looks once, it cannot poll.
  const virtualTime = await virtualClock(page);
  await virtualTime(130000);
  const storesBefore = await page.evaluate(() => Quellix.stores);
  for (const key of ['KeyB', 'KeyO', 'KeyB', 'Enter']) await keyHeld(page, virtualTime, key);
  await until(virtualTime, page, `Quellix.stores > ${storesBefore} && !Quellix.storing`);
  await clickHeld(page, virtualTime, 160, 100);
  await keyHeld(page, virtualTime, 'Escape');
  // The menu, looked for until it is there rather than once after a fixed 300 ms: the stores
  // of the game just ended run in real time beside it, and only the menu itself says the game
  // has got there. An animation frame comes only with a picture of the page taken: then the
  // canvas is drawn.
  for (let waited = 0; ; waited += 100) {
    await page.screenshot();
    if ((await page.evaluate((menu) => likeness(menu), screens.menu)) >= 0.98) break;
    assert.ok(waited < 5000, 'no menu after the Escape');
    await virtualTime(100);
  }
  const quit = await at(page, 60, 100);
  await page.mouse.move(quit.x, quit.y);
  await virtualTime(300);
  await page.screenshot();
  const menu = await canvasRgb(page);
  await page.mouse.down();
  await virtualTime(100);
  await page.mouse.up();
  await until(virtualTime, page, "document.body.dataset.state === 'over'");
  return { menu, table: await gameFile(page, 'SCORE.DAT') };
}

// 25 games of another day, a hi-score copy of a game whose entry has left the table, and a file
// of the player's own, as earlier visits would have left them.
async function storeOldRecordings(context) {
  const page = await openPage(context);
  await waitFor(page, screens.title);
  await page.evaluate(async () => {
    await Quellix.afterStore();
    const FS = Module.FS;
    FS.mkdirTree('/game/recordings/hiscores');
    for (let i = 0; i < 25; ++i) FS.writeFile(`/game/recordings/2020-01-01_00-00-${String(i).padStart(2, '0')}.qrec`, 'old');
    FS.writeFile('/game/recordings/mine.qrec', 'mine');
    // ZED with 5000: in no table here.
    FS.writeFile('/game/recordings/hiscores/2020-01-01_00-00-00_5000_5A4544.qrec', 'old');
    await new Promise((resolve, reject) => FS.syncfs(false, (e) => (e ? reject(e) : resolve())));
  });
  await page.close();
}

test('a game recorded in the page and downloaded replays headless to the same screen and table; it is kept among the newest 20, and as a hi-score game while its entry is in the table', { timeout: guard * 2 }, async () => {
  // This page's time is held virtual while it reads the headless pictures; the page's service
  // worker, which would answer those reads, does not run in held time.
  const context = await browser.newContext({ viewport, acceptDownloads: true, serviceWorkers: 'block' });
  try {
    await storeLowTable(context);
    await storeOldRecordings(context);
    const page = await openPage(context);
    const played = await playAGame(page);
    assert.match(played.table, /\r\nBOB;\d+;/);

    const kept = await page.evaluate(() => ({
      recordings: Module.FS.readdir('/game/recordings').filter((f) => !f.startsWith('.')).sort(),
      hiscores: Module.FS.readdir('/game/recordings/hiscores').filter((f) => !f.startsWith('.')),
      game: Quellix.keptRecording,
    }));
    const game = path.basename(kept.game);
    // The newest 20 of ours: this game and the 19 latest of the old ones; the player's own file.
    const expected = ['hiscores', 'mine.qrec', game];
    for (let i = 6; i < 25; ++i) expected.push(`2020-01-01_00-00-${String(i).padStart(2, '0')}.qrec`);
    assert.deepEqual(kept.recordings, expected.sort());
    const bobScore = /\r\nBOB;(\d+);/.exec(played.table)[1];
    const copy = `${game.replace(/\.qrec$/, '')}_${bobScore}_424F42.qrec`;
    assert.deepEqual(kept.hiscores, [copy]);
    // The table beside the picture: BOB's entry can be watched, the others cannot.
    await page.locator('#hiscores summary').click();
    const watch = page.locator('#hiscores button');
    assert.equal(await watch.count(), 1);
    assert.equal(await watch.getAttribute('data-recording'), copy);

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download recording' }).click(),
    ]);
    assert.match(download.suggestedFilename(), /^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.qrec$/);
    const folder = dataFolder('downloaded');
    const file = path.join(folder, 'game.qrec');
    await download.saveAs(file);

    // The headless host says where the run ends. The page's picture was taken with the cursor on
    // QUIT for 300 ms of virtual time before the button went down, 100 ms before the end; when
    // within those 300 ms the page's machine was at that moment is not known to the
    // millisecond, so the headless host shoots the menu every 10 ms of them, and one is the
    // page's picture exactly.
    const probe = headlessRun(folder, ['--replay', 'game.qrec', '--shot-at', '99999999', 'x.png']);
    const end = /the recording ends at ([\d.]+) ms/.exec(probe.stderr);
    assert.ok(end, probe.stderr);
    const moments = [];
    for (let ms = Math.floor(Number(end[1])) - 380; ms <= Math.floor(Number(end[1])) - 110; ms += 10) moments.push(ms);
    const shots = moments.flatMap((ms) => ['--shot-at', String(ms), path.join(site, `downloaded-${ms}.png`)]);
    const replayed = headlessRun(folder, ['--replay', 'game.qrec', '--out', 'out', ...shots]);
    assert.equal(replayed.status, 0, replayed.stderr);
    assert.equal(fs.readFileSync(path.join(folder, 'out', 'SCORE.DAT'), 'latin1'), played.table);
    let same = 0;
    for (const ms of moments) if ((await pngRgb(page, `downloaded-${ms}.png`)).equals(played.menu)) ++same;
    assert.ok(same > 0, "no picture of the replay's last 400 ms is the page's");

    // A link longer than a link carries: the page says so instead of making one. (How long two
    // minutes of play packs to depends on the game the time of day dealt: most such links are
    // too long, a quiet game's may fit, and then it is the link.)
    await page.getByRole('button', { name: 'Copy link to this game' }).click();
    const link = await page.evaluate(() => Quellix.lastLink);
    if (link.length > 2000) {
      assert.match(await page.locator('#notice').textContent(), /too long to travel in a link \(\d+ characters/);
      assert.equal(await page.locator('#game-link').count(), 0);
    } else {
      assert.equal(await page.locator('#game-link').inputValue(), link);
    }

    // Watch plays the kept game from the storage. (Its address is opened in a page of its own:
    // this page's time stays virtual, and a page loading in paused virtual time never loads.)
    await Promise.all([page.waitForURL(`${server.url}?watch=${copy}`, { waitUntil: 'commit' }), watch.click()]);
    const watching = await openPage(context, `?watch=${copy}`);
    await waitFor(watching, screens.level1);
    assert.equal(await watching.evaluate(() => Module.FS.analyzePath('/game').exists), false);
  } finally {
    await context.close();
  }
});

// Plays to the sign at the replay's end; the level's first screen on the way shows it played.
async function watchToTheEnd(page) {
  await waitFor(page, screens.level1);
  await page.waitForFunction(() => document.body.dataset.state === 'replay-ended', null, { timeout: 0 });
  assert.equal(await page.evaluate(() => document.body.dataset.status), '0');
  assert.ok(await page.locator('#replay-ended').isVisible());
}

test('a recording plays from ?replay=, from #r= in the link, and from a file dropped or picked', { timeout: guard * 2 }, async () => {
  const context = await browser.newContext({ viewport });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const file = path.join(site, 'quit.qrec');
  try {
    // The shortest game in the page, quit at once: "Copy link to this game" copies a link that
    // plays it.
    const short = await openPage(context);
    await waitFor(short, screens.title);
    await click(short, 160, 100);
    await waitFor(short, screens.level1);
    await short.keyboard.press('Escape');
    await waitFor(short, screens.menu);
    await click(short, 60, 100);
    await short.waitForFunction(() => document.body.dataset.state === 'over', null, { timeout: 0 });
    await short.getByRole('button', { name: 'Copy link to this game' }).click();
    await short.waitForFunction(() => document.getElementById('notice').textContent.includes('copied'), null, { timeout: 0 });
    const link = await short.evaluate(() => navigator.clipboard.readText());
    assert.ok(link.startsWith(`${server.url}#r=`), link);
    assert.ok(link.length <= 2000, `${link.length} characters`);
    assert.equal(await short.locator('#game-link').inputValue(), link);
    await watchToTheEnd(await openPage(context, link.slice(server.url.length)));

    await watchToTheEnd(await openPage(context, '?replay=quit.qrec'));
    await watchToTheEnd(await openPage(context, `#r=${base64url(fs.readFileSync(file))}`));

    const picked = await openPage(context);
    await waitFor(picked, screens.title);
    await Promise.all([picked.waitForURL(/\?open=file$/), picked.setInputFiles('#recording-file', file)]);
    await prepare(picked);
    await watchToTheEnd(picked);

    const dropped = await openPage(context);
    await waitFor(dropped, screens.title);
    const bytes = [...fs.readFileSync(file)];
    await Promise.all([
      dropped.waitForURL(/\?open=file$/),
      dropped.evaluate((b) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(b)], 'quit.qrec'));
        document.getElementById('screen').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
      }, bytes),
    ]);
    await prepare(dropped);
    await watchToTheEnd(dropped);
  } finally {
    await context.close();
  }
});

test('a damaged or foreign recording from a link is refused in one sentence; no replay reaches the stored table', { timeout: guard * 2 }, async () => {
  const context = await browser.newContext({ viewport });
  try {
    await storeLowTable(context);
    const good = fs.readFileSync(path.join(site, 'quit.qrec'));
    const damaged = Buffer.from(good);
    damaged[damaged.length - 20] ^= 0x55;
    const cases = [
      { what: 'damaged', bytes: damaged, message: /^This recording cannot be played: damaged: [^.]*\.$/ },
      { what: 'cut short', bytes: good.subarray(0, 30), message: /^This recording cannot be played: truncated: [^.]*\.$/ },
      { what: 'foreign', bytes: Buffer.from('GIF89a and more bytes than a header has in it.........'),
        message: /^This recording cannot be played: not a Quellix recording\.$/ },
    ];
    for (const c of cases) {
      const page = await openPage(context, `#r=${base64url(c.bytes)}`);
      await page.waitForFunction(() => document.body.dataset.state === 'failed', null, { timeout: 0 });
      assert.match(await page.locator('#failure').textContent(), c.message, c.what);
      await page.close();
    }
    // An address with no recording behind it is said too.
    const missing = await openPage(context, '?replay=missing.qrec');
    await missing.waitForFunction(() => document.body.dataset.state === 'failed', null, { timeout: 0 });
    assert.match(await missing.locator('#failure').textContent(),
      /^The recording could not be loaded: missing\.qrec: 404 [^.]*\.$/);
    await missing.close();
    // A game that puts a name in the table, replayed: the stored table is as it was, and the
    // player's folder was never there to be reached.
    const watched = await openPage(context, '?replay=ace.qrec');
    await waitFor(watched, screens.title);
    await until(await virtualClock(watched), watched, "document.body.dataset.state === 'replay-ended'", 200000);
    assert.equal(await watched.evaluate(() => document.body.dataset.status), '0');
    assert.equal(await watched.evaluate(() => Module.FS.analyzePath('/game').exists), false);
    await watched.close();
    const after = await openPage(context);
    await waitFor(after, screens.title);
    assert.equal(await gameFile(after, 'SCORE.DAT'), lowTable);
  } finally {
    await context.close();
  }
});
