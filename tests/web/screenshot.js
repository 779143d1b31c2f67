// The picture of the page in the README: the built page in Chromium, in a wide tab so that the
// bars beside the 4:3 picture show, a moment into level 1. Run by hand after changing the page:
//   node tests/web/screenshot.js [OUT.png]     (default docs/web_page.png)
'use strict';

const path = require('node:path');
const fs = require('node:fs');
const { root, makeSite, serve, launch } = require('./support');

(async () => {
  const out = path.resolve(process.argv[2] || path.join(root, 'docs', 'web_page.png'));
  const site = makeSite();
  const server = await serve(site);
  const browser = await launch();
  try {
    const page = await browser.newPage({ viewport: { width: 1120, height: 630 } });
    await page.goto(server.url);
    await page.waitForFunction(() => Quellix.firstGraphicsFrameMs !== null);
    const box = await page.locator('#screen').boundingBox();
    const at = (x, y) => [box.x + ((x + 0.5) * box.width) / 320, box.y + ((y + 0.5) * box.height) / 200];
    await page.mouse.click(...at(160, 100));
    // Into play, then a wall started near the left edge.
    await page.waitForFunction((n) => Quellix.framesShown > n + 30, await page.evaluate(() => Quellix.framesShown));
    await page.mouse.move(...at(68, 98));
    await page.mouse.click(...at(68, 98));
    // The game reads the mouse once a frame: the click must be seen before the mouse moves on.
    await page.waitForFunction((n) => Quellix.framesShown > n + 10, await page.evaluate(() => Quellix.framesShown));
    await page.mouse.move(...at(200, 60));
    await page.waitForFunction((n) => Quellix.framesShown > n + 60, await page.evaluate(() => Quellix.framesShown));
    await page.screenshot({ path: out });
    console.log(`wrote ${out}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
})();
