// The first picture over a slow line: the page served by a small server of this bench, plain,
// gzip'd or brotli'd, to headless Chromium whose network is held to a slow mobile line through
// the DevTools protocol (Network.emulateNetworkConditions); each load in a fresh profile, so
// nothing comes from a cache or the service worker. Prints, per way of serving, the bytes that
// crossed the line and the time from navigation to the first title frame.
//   node bench/web_load.js WEB_BUILD [LOADS]
// KBIT (1600) and LATENCY (150 ms) set the line.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const support = require(path.join(__dirname, '..', 'tests', 'web', 'support.js'));

const [, , webBuild, loadsArg] = process.argv;
const loads = Number(loadsArg || 5);
const kbit = Number(process.env.KBIT || 1600);
const latency = Number(process.env.LATENCY || 150);
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};
// What is worth packing: everything but the pictures, which PNG packs already.
const packable = (name) => !/\.(png|ico)$/.test(name);

// Every file of the build, and its packed forms, made once.
function readSite() {
  const files = {};
  for (const name of fs.readdirSync(webBuild)) {
    const file = path.join(webBuild, name);
    if (!types[path.extname(name)] || !fs.statSync(file).isFile()) continue;
    const plain = fs.readFileSync(file);
    files[name] = {
      plain,
      gzip: packable(name) ? zlib.gzipSync(plain, { level: 9 }) : null,
      br: packable(name)
        ? zlib.brotliCompressSync(plain, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } })
        : null,
    };
  }
  return files;
}

// A static server on loopback that answers in the way of serving asked for, when the browser
// takes it.
function serve(files, packing) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname.slice(1)) || 'index.html';
    const file = files[name];
    if (!file) {
      response.writeHead(404);
      response.end();
      return;
    }
    const accepted = String(request.headers['accept-encoding'] || '');
    const headers = { 'Content-Type': types[path.extname(name)], 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
    let body = file.plain;
    if (packing !== 'plain' && file[packing] && accepted.includes(packing)) {
      body = file[packing];
      headers['Content-Encoding'] = packing;
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

(async () => {
  const files = readSite();
  const browser = await support.launch();
  console.log(`line: ${kbit} kbit/s down and up, ${latency} ms; ${loads} loads each, fresh profiles`);
  for (const packing of ['plain', 'gzip', 'br']) {
    const server = await serve(files, packing);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const times = [];
    let bytes = 0;
    for (let i = 0; i < loads; ++i) {
      const context = await browser.newContext({ viewport: { width: 960, height: 720 } });
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false,
        latency,
        downloadThroughput: (kbit * 1000) / 8,
        uploadThroughput: (kbit * 1000) / 8,
      });
      let crossed = 0;
      cdp.on('Network.loadingFinished', (e) => (crossed += e.encodedDataLength));
      await page.goto(url);
      await page.waitForFunction(() => Quellix.firstGraphicsFrameMs !== null, null, { timeout: 0 });
      times.push(await page.evaluate(() => Quellix.firstGraphicsFrameMs));
      bytes = crossed;
      await context.close();
    }
    server.close();
    const shown = times.map((t) => (t / 1000).toFixed(2)).join(', ');
    console.log(`${packing.padEnd(5)} ${(bytes / 1024).toFixed(0).padStart(5)} KiB crossed;` +
      ` first title frame ${(median(times) / 1000).toFixed(2)} s median (${shown})`);
  }
  await browser.close();
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
