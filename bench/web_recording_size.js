// The size of the page's recordings: a game played in headless Chromium in real time for S
// seconds (the mouse moved to a spread-out place every 1.4 s and the direction turned there,
// no walls, so that the game lasts), then quit from the menu; the kept file's size, and the
// length of its #r= link. With S = 0: into level 1 and straight out again, the shortest game.
//   node bench/web_recording_size.js [WEB_BUILD] [S...]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const support = require(path.join(__dirname, '..', 'tests', 'web', 'support.js'));

const viewport = { width: 960, height: 720 };
const seconds = process.argv.slice(3).map(Number);
if (seconds.length === 0) seconds.push(0, 10, 60);

function at(x, y) {
  return { x: ((x + 0.5) * viewport.width) / 320, y: ((y + 0.5) * viewport.height) / 200 };
}
async function click(page, x, y, button = 'left') {
  const p = at(x, y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down({ button });
  await page.waitForTimeout(60);
  await page.mouse.up({ button });
}

(async () => {
  const site = support.makeReferenceSite();
  const server = await support.serve(site);
  const browser = await support.launch();
  try {
    for (const s of seconds) {
      const context = await browser.newContext({ viewport });
      const page = await context.newPage();
      await page.goto(server.url);
      await support.prepareScreens(page);
      await support.waitForScreen(page, support.screens.title);
      await click(page, 160, 100);
      await support.waitForScreen(page, support.screens.level1);
      const start = Date.now();
      for (let n = 0; Date.now() - start < s * 1000; ++n) {
        await click(page, 20 + ((n * 67) % 280), 20 + ((n * 41) % 160), 'right');
        await page.waitForTimeout(1400);
      }
      await page.keyboard.press('Escape');
      await support.waitForScreen(page, support.screens.menu);
      await click(page, 60, 100);
      await page.waitForFunction(() => document.body.dataset.state === 'over', null, { timeout: 0 });
      const bytes = await page.evaluate(() => Module.FS.readFile(Quellix.keptRecording).length);
      const link = await page.evaluate(() => QuellixLinks.linkFor(Module.FS.readFile(Quellix.keptRecording)).length -
        (location.origin + location.pathname).length);
      console.log(`${s} s of play: ${bytes} bytes, #r= part of the link ${link} characters`);
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
})();
