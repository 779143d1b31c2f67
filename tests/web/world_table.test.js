// The world table in the page, against a real quellix-scores on loopback: a finished game
// offered after it ends, sent under the name typed in the game, its rank and verified score
// shown, the table beside the game with a Watch link that opens the page on the entry's
// recording; the server's refusal in its own words; the server named by the page's build or its
// address; and no table at all without a server.
'use strict';

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { guard, root, dataDir, makeSite, servedPage, copyGameData, recordScript, lowTable } = require('./support');

const scoresProgram = process.env.QUELLIX_SCORES_BIN || path.join(root, 'build', 'debug', 'quellix-scores');

// A whole game, recorded by the headless host: a capture, the clock running out, a name typed in
// the table.
const wholeGame = [
  'wait 500',
  'mouse 160 100',
  'click left',
  'mouse 68 98',
  'click left',
  'wait 125000',
  'type ace',
  'tap enter',
  'wait 1000',
  '',
].join('\n');

let work;
let scores;
let recording;

function recordGame(folder) {
  copyGameData(folder);
  fs.writeFileSync(path.join(folder, 'SCORE.DAT'), lowTable);
  fs.writeFileSync(path.join(folder, 'script.txt'), wholeGame);
  return recordScript(folder, 'script.txt', 'game.qrec');
}

// quellix-scores on a free loopback port with a table of its own, taking the page's origin;
// resolves to { url, close }.
function startScores(folder, origin) {
  return new Promise((resolve, reject) => {
    const server = spawn(
      scoresProgram,
      ['--db', path.join(folder, 'table.sqlite'), '--listen', '127.0.0.1:0', '--data', dataDir, '--cors-origin', origin],
      { stdio: ['ignore', 'ignore', 'pipe'] }
    );
    let err = '';
    server.stderr.on('data', (chunk) => {
      err += chunk;
      const m = /listening on 127\.0\.0\.1:(\d+)/.exec(err);
      if (m) resolve({ url: `http://127.0.0.1:${m[1]}`, close: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error(`quellix-scores ended (${code}): ${err}`)));
    // A program that is not there (the debug build not made) says so instead of being waited for.
    server.on('error', (error) => reject(new Error(`quellix-scores could not be started (${scoresProgram}): ${error.message}`)));
  });
}

// The page's files only: these tests compare no pictures. The world table's server takes the
// served page's origin.
const web = servedPage({
  make: makeSite,
  ready: async () => {
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'quellix-world-'));
    recording = recordGame(path.join(work, 'game'));
    scores = await startScores(work, web.server.url.replace(/\/$/, ''));
  },
});

after(() => {
  if (scores) scores.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// What the page's recorder does once a game is over: the recording and the name typed.
async function offer(page, bytes, name) {
  await page.evaluate(
    ([data, typed]) => {
      document.dispatchEvent(
        new CustomEvent('quellix:game-recorded', { detail: { recording: new Uint8Array(data), name: typed } })
      );
    },
    [Array.from(bytes), name]
  );
}

test('a finished game is sent under its name, ranked, listed and watchable', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await web.loadPage(context, `?scores=${encodeURIComponent(scores.url)}`);
    const panel = page.locator('#world-table');
    await panel.locator('.list-status', { hasText: 'No games yet.' }).waitFor();
    // Beside the game (or below it), never over it.
    const stage = await page.locator('#stage').boundingBox();
    const aside = await panel.boundingBox();
    const apart =
      stage.x + stage.width <= aside.x + 1 || aside.x + aside.width <= stage.x + 1 ||
      stage.y + stage.height <= aside.y + 1 || aside.y + aside.height <= stage.y + 1;
    assert.ok(apart, `the stage ${JSON.stringify(stage)} and the table ${JSON.stringify(aside)} overlap`);

    assert.equal(await panel.locator('form.submit').isVisible(), false, 'a form before any game');
    // The game's name entry types capitals only.
    await offer(page, recording, 'ACE');
    const form = panel.locator('form.submit');
    await form.waitFor();
    assert.equal(await form.locator('h3').textContent(), 'Submit to the world table');
    assert.equal(await form.locator('input[name=name]').inputValue(), 'ACE');
    await form.locator('button[type=submit]').click();
    const answer = form.locator('.answer');
    await answer.filter({ hasText: /^Entered at rank/ }).waitFor({ timeout: 60000 });
    const [, rank, score] = /^Entered at rank (\d+) with (\d+) points/.exec(await answer.textContent());
    assert.equal(rank, '1');

    const table = await (await fetch(`${scores.url}/api/table`)).json();
    assert.equal(table.length, 1);
    assert.equal(String(table[0].score), score);
    assert.ok(Number(score) > 0, 'the game scored');

    const row = panel.locator(`.entries li[data-id="${table[0].id}"]`);
    await row.waitFor();
    assert.equal(await row.locator('.name').textContent(), 'ACE');
    assert.equal(await row.locator('.score').textContent(), score);

    const [watching] = await Promise.all([context.waitForEvent('page'), row.locator('a.watch').click()]);
    await watching.waitForLoadState('domcontentloaded');
    const address = new URL(watching.url());
    assert.equal(address.origin + address.pathname, web.server.url);
    const replay = address.searchParams.get('replay');
    assert.equal(replay, `${scores.url}/api/games/${table[0].id}.qrec`);
    const served = Buffer.from(await (await fetch(replay)).arrayBuffer());
    assert.ok(served.equals(recording), 'the entry plays the very recording that was sent');
  } finally {
    await context.close();
  }
});

test("a refused game says the server's reason and can be sent no further", { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await web.loadPage(context, `?scores=${encodeURIComponent(scores.url)}`);
    await page.locator('#world-table[data-state=shown]').waitFor();
    await offer(page, Buffer.from('this is no recording at all'), '');
    const form = page.locator('#world-table form.submit');
    await form.waitFor();
    await form.locator('input[name=name]').fill('ace');
    await form.locator('button[type=submit]').click();
    const answer = form.locator('.answer');
    await answer.filter({ hasText: /^Not entered: / }).waitFor({ timeout: 30000 });
    assert.notEqual((await answer.textContent()).trim(), 'Not entered:', 'a reason is given');
    // A name the game could not type is refused before the game is sent.
    await form.locator('input[name=name]').fill('');
    await form.locator('button[type=submit]').click();
    assert.match(await answer.textContent(), /^A name of 1 to 14 characters/);
  } finally {
    await context.close();
  }
});

test('without a server the page has no world table', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await web.loadPage(context, '');
    await page.waitForFunction(() => window.QuellixWorldTable !== undefined);
    await offer(page, recording, 'ace');
    assert.equal(await page.locator('#world-table').count(), 0);
    assert.equal(await page.evaluate(() => QuellixWorldTable.server), '');
    // No table takes room from the picture: it is as tall as the tab.
    const picture = await page.locator('#screen').boundingBox();
    assert.equal(Math.round(picture.height), 720, 'the picture has the whole height');
  } finally {
    await context.close();
  }
});

test("the page's build can name the server, and the address overrides it", { timeout: guard }, async () => {
  // The site's config as QUELLIX_SCORES_URL writes it, for this test only.
  const config = path.join(web.site, 'world_table_config.js');
  const builtConfig = fs.readlinkSync(config);
  const context = await web.browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const generated = fs.readFileSync(config, 'utf8');
    assert.match(generated, /scoresUrl = "";/, 'a build with no server names none');
    fs.unlinkSync(config);
    fs.writeFileSync(config, generated.replace('scoresUrl = ""', `scoresUrl = "${scores.url}/"`));
    const page = await web.loadPage(context, '');
    await page.locator('#world-table[data-state=shown]').waitFor();
    assert.equal(await page.evaluate(() => QuellixWorldTable.server), scores.url);
    const other = await web.loadPage(context, '?scores=http%3A%2F%2F127.0.0.1%3A1');
    await other.locator('#world-table[data-state=unread]').waitFor();
    assert.equal(await other.evaluate(() => QuellixWorldTable.server), 'http://127.0.0.1:1');
  } finally {
    await context.close();
    fs.rmSync(config, { force: true });
    fs.symlinkSync(builtConfig, config);
  }
});

test("in a page with a bar for panels, the table goes into it", { timeout: guard }, async () => {
  const index = path.join(web.site, 'index.html');
  const builtIndex = fs.readlinkSync(index);
  const context = await web.browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const html = fs.readFileSync(index, 'utf8');
    fs.unlinkSync(index);
    fs.writeFileSync(index, html.replace('</main>', '</main>\n<aside id="side"></aside>'));
    const page = await web.loadPage(context, `?scores=${encodeURIComponent(scores.url)}`);
    await page.locator('#side > section#world-table[data-state=shown]').waitFor();
    assert.equal(await page.locator('body > #world-table').count(), 0);
    assert.equal(await page.evaluate(() => document.body.classList.contains('with-world-table')), false);
  } finally {
    await context.close();
    fs.rmSync(index, { force: true });
    fs.symlinkSync(builtIndex, index);
  }
});
