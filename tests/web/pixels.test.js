// The page under the headless host's virtual clock: for every script, each shot the page took
// and the canvas at the script's end are, pixel for pixel, what quellix-headless wrote for the
// same script and start time.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { guard, makeSite, servedPage, runHeadless, scriptCases, definePngReader, startTime } = require('./support');

const web = servedPage({ make: makeSite });

// True when the script's last command is a shot: the run ends on that picture.
function endsOnShot(scriptFile) {
  const lines = fs
    .readFileSync(scriptFile, 'utf8')
    .split('\n')
    .map((line) => line.replace(/(^|\s)#.*$/, '').trim())
    .filter((line) => line !== '');
  return /^shot\s/i.test(lines[lines.length - 1] || '');
}

// In the page: compares the page's shots and canvas with the headless pictures; returns a list
// of differences in words (empty when they agree).
async function compareInPage(page, folder, pictures, lastPicture) {
  return page.evaluate(
    async ({ folder, pictures, lastPicture }) => {
      const problems = [];
      const taken = Object.keys(Quellix.shots).sort();
      if (JSON.stringify(taken) !== JSON.stringify([...pictures].sort())) {
        problems.push(`the page took ${JSON.stringify(taken)}, the headless host ${JSON.stringify(pictures)}`);
      }
      // The picture at its scale against 0xRRGGBB pixels of the frame's own size.
      const differ = (png, rgbAt, width, height, scale, label) => {
        if (png.width !== width * scale || png.height !== height * scale) {
          return `${label}: ${width * scale} x ${height * scale} in the page, ${png.width} x ${png.height} headless`;
        }
        for (let y = 0; y < png.height; ++y) {
          for (let x = 0; x < png.width; ++x) {
            const i = (y * png.width + x) * 4;
            const want = (png.data[i] << 16) | (png.data[i + 1] << 8) | png.data[i + 2];
            const got = rgbAt(Math.floor(x / scale), Math.floor(y / scale));
            if (got !== want) {
              return `${label}: pixel (${x}, ${y}) is ${got.toString(16)} in the page, ${want.toString(16)} headless`;
            }
          }
        }
        return null;
      };
      for (const name of pictures) {
        const shot = Quellix.shots[name];
        if (!shot) continue;
        const png = await readPng(`${folder}/${name}`);
        const problem = differ(png, (x, y) => shot.rgb[y * shot.width + x], shot.width, shot.height, shot.scale, name);
        if (problem) problems.push(problem);
      }
      if (lastPicture) {
        const canvas = document.getElementById('screen');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const png = await readPng(`${folder}/${lastPicture}`);
        const scale = png.width / canvas.width;
        const at = (x, y) => {
          const i = (y * canvas.width + x) * 4;
          return (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
        };
        const problem = differ(png, at, canvas.width, canvas.height, scale, `the canvas at the end against ${lastPicture}`);
        if (problem) problems.push(problem);
      }
      return problems;
    },
    { folder, pictures, lastPicture },
  );
}

for (const c of scriptCases()) {
  test(`the page draws what the headless host draws: ${c.name}`, { timeout: guard }, async () => {
    const folder = path.join(web.site, 'cases', c.name.replace(/[^\w.-]/g, '_'));
    runHeadless(c.script, c.table, folder);
    const pictures = fs.readdirSync(folder).filter((f) => f.endsWith('.png'));
    const order = fs
      .readFileSync(c.script, 'utf8')
      .split('\n')
      .map((line) => /^\s*shot\s+(\S+)/i.exec(line))
      .filter((m) => m)
      .map((m) => m[1]);
    // A run that ends on its last shot leaves that picture on the canvas. (A run that quits
    // first never takes it, in the page as in the headless host.)
    const finalShot = endsOnShot(c.script) ? order[order.length - 1] : null;
    const last = finalShot && pictures.includes(finalShot) ? finalShot : null;

    const relative = path.relative(web.site, folder);
    const page = await web.browser.newPage();
    try {
      let address = `${web.server.url}?script=${relative}/script.txt&time=${startTime}`;
      if (c.table) address += `&table=${relative}/table.dat`;
      await page.goto(address);
      await page.waitForFunction(() => ['script-done', 'failed'].includes(document.body.dataset.state), null, {
        timeout: 0,
      });
      const result = await page.evaluate(() => ({
        state: document.body.dataset.state,
        failure: document.getElementById('failure').textContent,
        script: Quellix.scriptResult,
      }));
      assert.equal(result.state, 'script-done', result.failure);
      assert.deepEqual(result.script, { status: 0, message: '' });
      await definePngReader(page);
      assert.deepEqual(await compareInPage(page, relative, pictures, last), []);
    } finally {
      await page.close();
    }
  });
}
