// The page's side of bench/web_cpu.sh: Chromium in a window on the X server named by DISPLAY,
// the page at a 960 x 720 canvas, its CPU use during play, the time from navigation to the first
// title frame, and the page's transferred size.
//   node bench/web_cpu.js WEB_BUILD XVFB_PID WARMUP_S MEASURE_S
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const support = require(path.join(__dirname, '..', 'tests', 'web', 'support.js'));

const [, , webBuild, xvfbPid, warmupS, measureS] = process.argv;
const hz = 100; // USER_HZ, the unit of /proc/PID/stat's times on Linux
const loads = 5;

function ticks(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]); // utime + stime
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

function sum(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      total += ticks(pid);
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

const sleep = (s) => new Promise((resolve) => setTimeout(resolve, s * 1000));

(async () => {
  const site = support.makeSite();
  const server = await support.serve(site);
  const { chromium } = require('playwright-core');
  const launchOptions = {
    executablePath: require('node:child_process').execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    headless: false,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      ...(process.env.CHROMIUM_FLAGS ? process.env.CHROMIUM_FLAGS.split(' ') : [])],
  };
  const viewport = { width: 960, height: 720 };
  try {
    // Navigation to the first title frame, each load in a fresh profile (nothing cached).
    const firstFrames = [];
    for (let i = 0; i < loads; ++i) {
      const browser = await chromium.launch(launchOptions);
      const page = await browser.newPage({ viewport });
      await page.goto(server.url);
      await page.waitForFunction(() => Quellix.firstGraphicsFrameMs !== null);
      firstFrames.push(await page.evaluate(() => Quellix.firstGraphicsFrameMs));
      await browser.close();
    }

    const pct = (t) => ((100 * t) / hz / Number(measureS)).toFixed(1);
    const line = (label, c, x) => console.log(`${label.padEnd(34)} ${pct(c).padStart(7)} ${pct(x).padStart(7)}`);
    fs.copyFileSync(path.join(__dirname, 'bare_page.html'), path.join(site, 'bare_page.html'));
    {
      const browser = await chromium.launch(launchOptions);
      const page = await browser.newPage({ viewport });
      await page.goto(`${server.url}bare_page.html`);
      await page.waitForFunction(() => window.framesShown > 10);
      await sleep(Number(warmupS));
      const pids = chromiumProcesses();
      const c0 = sum(pids);
      const x0 = ticks(xvfbPid);
      await sleep(Number(measureS));
      line('bare page loop in Chromium', sum(pids) - c0, ticks(xvfbPid) - x0);
      await browser.close();
    }

    const browser = await chromium.launch(launchOptions);
    const page = await browser.newPage({ viewport });
    await page.goto(server.url);
    await page.waitForFunction(() => Quellix.firstGraphicsFrameMs !== null);
    await page.mouse.click(480, 360);
    await sleep(Number(warmupS));
    const pids = chromiumProcesses();
    const shown0 = await page.evaluate(() => Quellix.framesShown);
    const c0 = sum(pids);
    const before = new Map(pids.map((pid) => [pid, sum([pid])]));
    const x0 = ticks(xvfbPid);
    await sleep(Number(measureS));
    const c1 = sum(pids);
    if (process.env.BY_PROCESS) {
      for (const pid of pids) {
        try {
          const type = /--type=(\S+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').replace(/\0/g, ' '));
          console.log(`  ${type ? type[1] : 'browser'}: ${(((ticks(pid) - before.get(pid)) * 100) / hz / Number(measureS)).toFixed(1)} %`);
        } catch {}
      }
    }
    const x1 = ticks(xvfbPid);
    const canvas = await page.evaluate(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return `${box.width} x ${box.height}`;
    });
    const drawn = (await page.evaluate(() => Quellix.framesShown)) - shown0;
    await browser.close();
    line('page in Chromium, playing level 1', c1 - c0, x1 - x0);
    console.log(`  (canvas ${canvas}, ${pids.length} Chromium processes, ${(drawn / Number(measureS)).toFixed(0)} pictures drawn a second)`);

    const gz = (file) => zlib.gzipSync(fs.readFileSync(path.join(webBuild, file)), { level: 9 }).length;
    const page_ = gz('index.html') + gz('page.css') + gz('page.js');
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
