// The page's recordings: a game played in the page is kept, downloaded and replayed by the
// headless host to the same screen and the same SCORE.DAT; a recording plays from an address,
// from the link itself and from a file dropped or picked; a damaged one is refused in one
// sentence, and no replay reaches the stored hi-scores. Long waits pass in Chromium's virtual
// time.
'use strict';

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {
  guard, headless, lowTable, screens, servedPage, prepareScreens: prepare, waitForScreen: waitFor, gameFile,
  copyGameData, recordScript, canvasRgb, pngRgb, screenPoint: at, clickScreen: click, virtualClock,
} = require('./support');

const viewport = { width: 960, height: 720 };

let work;

// A folder with the game's data, where the headless host runs.
function dataFolder(name) {
  return copyGameData(path.join(work, name));
}

function headlessRun(folder, args) {
  return spawnSync(headless, args, { cwd: folder, encoding: 'utf8' });
}

// A recording of a script, made by the headless host on the script's table.
function record(name) {
  const folder = dataFolder(name);
  const table = path.join(__dirname, 'scripts', `${name}.dat`);
  if (fs.existsSync(table)) fs.copyFileSync(table, path.join(folder, 'SCORE.DAT'));
  return recordScript(folder, path.join(__dirname, 'scripts', `${name}.txt`), 'run.qrec');
}

function base64url(bytes) {
  return Buffer.from(bytes).toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

const web = servedPage({
  fill: (site) => {
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'quellix-recordings-'));
    // Quit from the menu: short enough for a link. The whole game puts ACE into the table.
    fs.writeFileSync(path.join(site, 'quit.qrec'), record('quit'));
    fs.writeFileSync(path.join(site, 'ace.qrec'), record('game_over'));
  },
});

after(() => {
  if (work && !process.env.KEEP) fs.rmSync(work, { recursive: true, force: true });
});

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
  const page = await web.openPage(context);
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
  const context = await web.browser.newContext({ viewport, acceptDownloads: true, serviceWorkers: 'block' });
  try {
    await web.storeTable(context, lowTable);
    await storeOldRecordings(context);
    const page = await web.openPage(context);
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
    const shots = moments.flatMap((ms) => ['--shot-at', String(ms), path.join(web.site, `downloaded-${ms}.png`)]);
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
    await Promise.all([page.waitForURL(`${web.server.url}?watch=${copy}`, { waitUntil: 'commit' }), watch.click()]);
    const watching = await web.openPage(context, `?watch=${copy}`);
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
  const context = await web.browser.newContext({ viewport });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const file = path.join(web.site, 'quit.qrec');
  try {
    // The shortest game in the page, quit at once: "Copy link to this game" copies a link that
    // plays it.
    const short = await web.openPage(context);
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
    assert.ok(link.startsWith(`${web.server.url}#r=`), link);
    assert.ok(link.length <= 2000, `${link.length} characters`);
    assert.equal(await short.locator('#game-link').inputValue(), link);
    await watchToTheEnd(await web.openPage(context, link.slice(web.server.url.length)));

    await watchToTheEnd(await web.openPage(context, '?replay=quit.qrec'));
    await watchToTheEnd(await web.openPage(context, `#r=${base64url(fs.readFileSync(file))}`));

    const picked = await web.openPage(context);
    await waitFor(picked, screens.title);
    await Promise.all([picked.waitForURL(/\?open=file$/), picked.setInputFiles('#recording-file', file)]);
    await prepare(picked);
    await watchToTheEnd(picked);

    const dropped = await web.openPage(context);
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
  const context = await web.browser.newContext({ viewport });
  try {
    await web.storeTable(context, lowTable);
    const good = fs.readFileSync(path.join(web.site, 'quit.qrec'));
    const damaged = Buffer.from(good);
    damaged[damaged.length - 20] ^= 0x55;
    const cases = [
      { what: 'damaged', bytes: damaged, message: /^This recording cannot be played: damaged: [^.]*\.$/ },
      { what: 'cut short', bytes: good.subarray(0, 30), message: /^This recording cannot be played: truncated: [^.]*\.$/ },
      { what: 'foreign', bytes: Buffer.from('GIF89a and more bytes than a header has in it.........'),
        message: /^This recording cannot be played: not a Quellix recording\.$/ },
    ];
    for (const c of cases) {
      const page = await web.openPage(context, `#r=${base64url(c.bytes)}`);
      await page.waitForFunction(() => document.body.dataset.state === 'failed', null, { timeout: 0 });
      assert.match(await page.locator('#failure').textContent(), c.message, c.what);
      await page.close();
    }
    // An address with no recording behind it is said too.
    const missing = await web.openPage(context, '?replay=missing.qrec');
    await missing.waitForFunction(() => document.body.dataset.state === 'failed', null, { timeout: 0 });
    assert.match(await missing.locator('#failure').textContent(),
      /^The recording could not be loaded: missing\.qrec: 404 [^.]*\.$/);
    await missing.close();
    // A game that puts a name in the table, replayed: the stored table is as it was, and the
    // player's folder was never there to be reached.
    const watched = await web.openPage(context, '?replay=ace.qrec');
    await waitFor(watched, screens.title);
    await until(await virtualClock(watched), watched, "document.body.dataset.state === 'replay-ended'", 200000);
    assert.equal(await watched.evaluate(() => document.body.dataset.status), '0');
    assert.equal(await watched.evaluate(() => Module.FS.analyzePath('/game').exists), false);
    await watched.close();
    const after = await web.openPage(context);
    await waitFor(after, screens.title);
    assert.equal(await gameFile(after, 'SCORE.DAT'), lowTable);
  } finally {
    await context.close();
  }
});
