// tools/web.sh, the one command that builds and serves the page: a taken port or a PORT that is
// no port is one line that says what to do, and a free port serves the page. Everything runs
// on loopback; the page is already built (run.sh builds it first), so the script's own build
// finds nothing to do.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, spawnSync } = require('node:child_process');
const net = require('node:net');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');
const script = path.join(root, 'tools', 'web.sh');

function runWebSh(port) {
  return spawnSync('bash', [script], {
    env: { ...process.env, PORT: String(port) },
    encoding: 'utf8',
    timeout: 240000,
  });
}

function listen() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

test('a port in use is said in one line, with the way out, before anything is built', async () => {
  const taken = await listen();
  const port = taken.address().port;
  try {
    const run = runWebSh(port);
    assert.equal(run.status, 1, run.stderr);
    const lines = run.stderr.trim().split('\n').filter((line) => line.startsWith('web.sh:'));
    assert.equal(lines.length, 1, run.stderr);
    assert.match(lines[0], new RegExp(`port ${port}\\b.*PORT=`));
    assert.doesNotMatch(run.stderr, /Traceback/);
    // Not even the build's "nothing to do": the port is checked first.
    assert.equal(run.stdout, '', run.stdout);
  } finally {
    taken.close();
  }
});

test('a PORT that is no port number is refused before anything is built', () => {
  for (const port of ['abc', '0', '65536', '80a']) {
    const run = runWebSh(port);
    assert.equal(run.status, 2, `PORT=${port}: ${run.stderr}`);
    assert.match(run.stderr, /^web\.sh: PORT must be a port number/, `PORT=${port}`);
    assert.equal(run.stdout, '', `PORT=${port}`);
  }
});

test('a free port serves the page on loopback until interrupted', async () => {
  const probe = await listen();
  const port = probe.address().port;
  await new Promise((resolve) => probe.close(resolve));

  const child = spawn('bash', [script], {
    env: { ...process.env, PORT: String(port) },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  const ended = new Promise((resolve) =>
    child.once('exit', (code, signal) => resolve({ code, signal })));
  try {
    await new Promise((resolve, reject) => {
      let stdout = '';
      child.stdout.on('data', (chunk) => {
        stdout += chunk;
        if (stdout.includes(`Quellix is at http://localhost:${port}/`)) resolve();
      });
      child.once('exit', () => reject(new Error(`web.sh ended before serving: ${stderr}`)));
    });
    const page = await fetch(`http://127.0.0.1:${port}/`);
    assert.equal(page.status, 200);
    assert.match(await page.text(), /<html/i);
  } finally {
    child.kill('SIGINT');
  }
  const { code, signal } = await ended;
  assert.ok(code === 0 || signal === 'SIGINT', `web.sh ended with ${code} ${signal}: ${stderr}`);
});
