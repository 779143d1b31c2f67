// The page's side of bench/web_cpu.sh: Chromium on the X server named by DISPLAY, the page in a
// 960 x 720 tab, its CPU use and wake-ups in each state of the game and on three floor pages,
// the time from navigation to the first title frame, and the page's transferred size.
//   node bench/web_cpu.js WEB_BUILD XVFB_PID WARMUP_S MEASURE_S
// LONG=0 leaves out the name entry and the message box after it (two minutes of play to reach).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const support = require(path.join(__dirname, '..', 'tests', 'web', 'support.js'));
const floorPages = require(path.join(__dirname, 'floor_pages.js'));

const [, , webBuild, xvfbPid, warmupS, measureS] = process.argv;
const hz = 100; // USER_HZ, the unit of /proc/PID/stat's times on Linux
const loads = 5;
const long = process.env.LONG !== '0';
// A table whose last row any score reaches: a game that runs out of time ends in the name entry.
const lowTable =
  'ONLY LOSERS CHEAT!;\r\nP1;900;\r\nP2;800;\r\nP3;700;\r\nP4;600;\r\nP5;500;\r\n' +
  'P6;400;\r\nP7;300;\r\nP8;200;\r\nP9;100;\r\nP10;0;@';

function ticks(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]); // utime + stime
}

// How often the process has gone to sleep, all of its threads together.
function wakeups(pid) {
  let total = 0;
  for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
    try {
      const m = /voluntary_ctxt_switches:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/task/${task}/status`, 'utf8'));
      if (m) total += Number(m[1]);
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

// The process and every process below it.
function tree(root) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  const all = [];
  const walk = (pid) => {
    all.push(pid);
    for (const child of children.get(pid) || []) walk(child);
  };
  walk(root);
  return all;
}

function sum(pids, of) {
  let total = 0;
  for (const pid of pids) {
    try {
      total += of(pid);
    } catch {
      // ended meanwhile
    }
  }
  return total;
}

// Chromium's processes are this one's descendants (the file server is too, but is not counted).
function chromiumProcesses() {
  return tree(process.pid).filter((pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('chrom');
    } catch {
      return false;
    }
  });
}

function isRenderer(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer');
  } catch {
    return false;
  }
}

const sleep = (s) => new Promise((resolve) => setTimeout(resolve, s * 1000));

const header = `${''.padEnd(44)} ${'Chromium'.padStart(8)} ${'X server'.padStart(8)} ${'wake-ups/s'.padStart(10)} ${'renderer'.padStart(8)} ${'its wake-ups/s'.padStart(14)}`;

// Measures what Chromium and the X server take over MEASURE_S seconds and prints one line.
async function measure(label) {
  const pids = chromiumProcesses();
  const renderers = pids.filter(isRenderer);
  const s = Number(measureS);
  const c0 = sum(pids, ticks);
  const w0 = sum(pids, wakeups);
  const r0 = sum(renderers, ticks);
  const rw0 = sum(renderers, wakeups);
  const x0 = ticks(xvfbPid);
  await sleep(s);
  const pct = (t) => ((100 * t) / hz / s).toFixed(1);
  const rate = (n) => (n / s).toFixed(0);
  console.log(`${label.padEnd(44)} ${pct(sum(pids, ticks) - c0).padStart(8)} ${pct(ticks(xvfbPid) - x0).padStart(8)} ` +
    `${rate(sum(pids, wakeups) - w0).padStart(10)} ${pct(sum(renderers, ticks) - r0).padStart(8)} ` +
    `${rate(sum(renderers, wakeups) - rw0).padStart(14)}`);
}

(async () => {
  const site = support.makeSite();
  fs.copyFileSync(path.join(__dirname, 'bare_page.html'), path.join(site, 'bare_page.html'));
  for (const [name, text] of Object.entries(floorPages)) fs.writeFileSync(path.join(site, name), text);
  const server = await support.serve(site);
  const { chromium } = require('playwright-core');
  const launchOptions = (headless) => ({
    executablePath: require('node:child_process').execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    headless,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      ...(process.env.CHROMIUM_FLAGS ? process.env.CHROMIUM_FLAGS.split(' ') : [])],
  });
  const viewport = { width: 960, height: 720 };
  try {
    // Navigation to the first title frame, each load in a fresh profile (nothing cached).
    const firstFrames = [];
    for (let i = 0; i < loads; ++i) {
      const browser = await chromium.launch(launchOptions(false));
      const page = await browser.newPage({ viewport });
      await page.goto(server.url);
      await page.waitForFunction(() => Quellix.firstGraphicsFrameMs !== null);
      firstFrames.push(await page.evaluate(() => Quellix.firstGraphicsFrameMs));
      await browser.close();
    }

    console.log(header);
    const floors = [
      ['blank page', 'blank.html'],
      ['animation frames, nothing drawn', 'frames_only.html'],
      ['a changing 320 x 200 picture a frame', 'bare_page.html'],
    ];
    for (const headless of [false, true]) {
      for (const [label, file] of floors) {
        const browser = await chromium.launch(launchOptions(headless));
        const page = await browser.newPage({ viewport });
        await page.goto(`${server.url}${file}`);
        await page.waitForFunction(() => window.framesShown > 10);
        await sleep(Number(warmupS));
        await measure(`${headless ? 'headless' : 'headed'}: ${label}`);
        await browser.close();
      }
    }

    // The game's states, one after the other in one tab, as desktop_cpu.sh takes the program's.
    const browser = await chromium.launch(launchOptions(false));
    const context = await browser.newContext({ viewport });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => Quellix.firstGraphicsFrameMs !== null);
    await sleep(Number(warmupS));
    await measure('page: title screen');
    await page.mouse.click(480, 360);
    await sleep(Number(warmupS));
    const shown0 = await page.evaluate(() => Quellix.framesShown);
    await measure('page: playing level 1');
    const drawn = (await page.evaluate(() => Quellix.framesShown)) - shown0;
    console.log(`  (${(drawn / Number(measureS)).toFixed(0)} pictures drawn a second in play)`);
    await page.keyboard.press('Escape');
    await sleep(1);
    await measure('page: menu open');
    await page.keyboard.press('Escape');
    await sleep(0.5);
    // The page's pause: the tab loses the focus.
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await sleep(1);
    await measure('page: paused in play (no focus)');
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await sleep(0.5);
    for (let n = 0; n < 29; ++n) {
      await page.keyboard.down('Digit1');
      await sleep(0.08);
      await page.keyboard.up('Digit1');
      await sleep(0.3);
    }
    await sleep(1);
    await measure('page: 31 balls (level 30)');
    await context.close();

    // Replaying at 1x against playing: level 1 played over the warm-up and the measurement and
    // then quit, and its recording played back in a fresh tab, measured over the same stretch.
    const recorded = await browser.newContext({ viewport });
    const player = await recorded.newPage();
    await player.goto(server.url);
    await player.waitForFunction(() => Quellix.firstGraphicsFrameMs !== null);
    await sleep(1);
    await player.mouse.click(480, 360);
    await sleep(Number(warmupS));
    await measure('page: playing level 1, recorded');
    await player.keyboard.press('Escape');
    await sleep(1);
    // The menu's QUIT, wherever the page put the picture.
    const box = await player.locator('#screen').boundingBox();
    await player.mouse.click(box.x + (60 * box.width) / 320, box.y + (97 * box.height) / 200);
    await player.waitForFunction(() => document.body.dataset.state === 'over');
    const recording = await player.evaluate(() => Array.from(Module.FS.readFile(Quellix.keptRecording)));
    fs.writeFileSync(path.join(site, 'bench.qrec'), Buffer.from(recording));
    await recorded.close();
    const watching = await browser.newContext({ viewport });
    const replay = await watching.newPage();
    await replay.goto(`${server.url}?replay=bench.qrec`);
    await replay.waitForFunction(() => Quellix.firstGraphicsFrameMs !== null);
    await sleep(1 + Number(warmupS));
    await measure('page: replaying that at 1x');
    await watching.close();

    if (long) {
      // A new game over the low table: level 1 until its clock runs out, the name entry, then
      // a name and Enter, the game-over message box.
      const second = await browser.newContext({ viewport });
      const stocking = await second.newPage();
      await stocking.goto(server.url);
      await stocking.waitForFunction(() => Quellix.firstGraphicsFrameMs !== null);
      await stocking.evaluate(async (table) => {
        await Quellix.afterStore();
        Module.FS.writeFile('/game/SCORE.DAT', table);
        await new Promise((resolve, reject) => Module.FS.syncfs(false, (e) => (e ? reject(e) : resolve())));
      }, lowTable);
      await stocking.close();
      const game = await second.newPage();
      await game.goto(server.url);
      await game.waitForFunction(() => Quellix.firstGraphicsFrameMs !== null);
      await sleep(1);
      await game.mouse.click(480, 360);
      await sleep(125);
      await measure('page: name entry');
      await game.keyboard.type('bench', { delay: 150 });
      await game.keyboard.press('Enter');
      await sleep(1);
      await measure('page: game-over message box');
      await second.close();
    }
    await browser.close();

    const gz = (file) => zlib.gzipSync(fs.readFileSync(path.join(webBuild, file)), { level: 9 }).length;
    // The page's own files, as index.html asks for them before the program.
    const page_ = ['index.html', 'page.css', 'page.js', 'loading.css', 'loading.js', 'touch.js', 'controls.js',
      'text_entry.js', 'recordings.css', 'recordings.js', 'replay_links.js'].reduce((n, f) => n + gz(f), 0);
    const js = gz('quellix.js');
    const wasm = gz('quellix.wasm');
    const kb = (n) => (n / 1024).toFixed(1);
    console.log(`gzip -9: page ${kb(page_)} KiB, quellix.js ${kb(js)} KiB, quellix.wasm ${kb(wasm)} KiB;` +
      ` .js + .wasm ${kb(js + wasm)} KiB; all three ${kb(page_ + js + wasm)} KiB; quellix.data ${kb(gz('quellix.data'))} KiB`);
    const sorted = [...firstFrames].sort((a, b) => a - b);
    console.log(`navigation to the first title frame, ${loads} fresh loads: ` +
      `${sorted.map((ms) => ms.toFixed(0)).join(', ')} ms (median ${sorted[Math.floor(loads / 2)].toFixed(0)} ms)`);
  } finally {
    server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
})();
