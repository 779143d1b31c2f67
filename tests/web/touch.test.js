// The page on an emulated phone, played by touch alone (Chromium's touch events, no mouse): a
// tap starts the game and builds a wall where the finger is, a second finger or a long press
// turns the next wall, the Menu button opens the menu, and a name typed into the page's text
// field ends in the table. The page never zooms under the fingers, and its buttons never cover
// the picture on a phone or a desktop screen.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const {
  guard, lowTable, screens, servedPage, waitForScreen: waitFor, gameFile, screenPoint: pointOf,
  clickScreen, virtualClock, waitForSave,
} = require('./support');

const phones = {
  portrait: { width: 390, height: 844 },
  landscape: { width: 844, height: 390 },
};

const web = servedPage();

function phone(viewport) {
  return web.browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });
}

async function openPage(context) {
  const page = await web.openPage(context);
  // No mouse event may reach the page: what the game does, the touches did.
  await page.evaluate(() => {
    window.mouseEvents = 0;
    for (const kind of ['mousedown', 'mouseup', 'mousemove', 'click']) {
      document.getElementById('screen').addEventListener(kind, () => ++window.mouseEvents);
    }
  });
  return page;
}

async function tap(page, x, y) {
  const p = await pointOf(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}

// Touch events as the phone sends them, through the protocol: start, then the end of all.
async function touches(page) {
  const cdp = await page.context().newCDPSession(page);
  return {
    start: (list) => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: list }),
    move: (list) => cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: list }),
    end: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  };
}

const later = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Into level 1 by a tap on the title.
async function startGame(page) {
  await waitFor(page, screens.title);
  await tap(page, 160, 100);
  await waitFor(page, screens.level1);
}

// In the page: the wall under construction through the screen pixel (x, y), found as a line of
// one colour, one pixel wide, that the screen did not show before: its direction and the middle
// of its two arms, which grow one pixel a frame each way from the origin. Null while there is
// none (yet).
function defineWallFinder(page) {
  return page.evaluate(() => {
    const pixels = () => document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data;
    window.keepScreen = () => {
      window.screenBefore = pixels();
    };
    window.wallThrough = (x, y) => {
      const now = pixels();
      const at = (d, px, py) => (px < 0 || py < 0 || px >= 320 || py >= 200 ? -1 : (d[(py * 320 + px) * 4] << 16) | (d[(py * 320 + px) * 4 + 1] << 8) | d[(py * 320 + px) * 4 + 2]);
      // The cursor square covers the origin and two pixels round it: the arms are seen past it.
      for (const [dx, dy, direction] of [[0, 1, 'vertical'], [1, 0, 'horizontal']]) {
        const colour = at(now, x + 3 * dx, y + 3 * dy);
        const isWall = (k) => {
          const px = x + k * dx;
          const py = y + k * dy;
          return at(now, px, py) === colour && at(screenBefore, px, py) !== colour &&
            at(now, px + dy, py + dx) !== colour && at(now, px - dy, py - dx) !== colour;
        };
        let far = 3;
        while (isWall(far + 1)) ++far;
        let near = -3;
        if (!isWall(3) || !isWall(-3)) continue;
        while (isWall(near - 1)) --near;
        if (far < 6) continue;
        return { direction, middle: (far + near) / 2, far, near };
      }
      return null;
    };
  });
}

// Taps at the screen pixel and waits for the wall: returns its direction and how far the middle
// of its arms is from the finger.
async function buildWall(page, x, y) {
  await defineWallFinder(page);
  await page.evaluate(() => keepScreen());
  await tap(page, x, y);
  // A wall in the wrong place is never found: the wait says so in a few seconds.
  const handle = await page.waitForFunction(([px, py]) => wallThrough(px, py), [x, y], { polling: 'raf', timeout: 10000 });
  return handle.jsonValue();
}

for (const [name, viewport] of Object.entries(phones)) {
  test(`${name}: a tap starts the game and a tap builds a wall with its origin under the finger`, { timeout: guard }, async () => {
    const context = await phone(viewport);
    try {
      const page = await openPage(context);
      await startGame(page);
      const wall = await buildWall(page, 101, 87);
      assert.deepEqual({ direction: wall.direction, middle: wall.middle }, { direction: 'vertical', middle: 0 }, JSON.stringify(wall));
      assert.equal(await page.evaluate(() => mouseEvents), 0);
    } finally {
      await context.close();
    }
  });
}

for (const [name, viewport] of Object.entries(phones)) {
  test(`${name}: a second finger tapping while one is down turns the next wall`, { timeout: guard }, async () => {
    const context = await phone(viewport);
    try {
      const page = await openPage(context);
      await startGame(page);
      const a = await pointOf(page, 60, 150);
      const b = await pointOf(page, 200, 150);
      const t = await touches(page);
      await t.start([{ x: a.x, y: a.y, id: 1 }]);
      await t.start([{ x: a.x, y: a.y, id: 1 }, { x: b.x, y: b.y, id: 2 }]);
      await t.end();
      const wall = await buildWall(page, 150, 80);
      assert.deepEqual({ direction: wall.direction, middle: wall.middle }, { direction: 'horizontal', middle: 0 }, JSON.stringify(wall));
    } finally {
      await context.close();
    }
  });
}

for (const [name, viewport] of Object.entries(phones)) {
  test(`${name}: a long press shows a ring, then turns the next wall; a short one builds`, { timeout: guard }, async () => {
    const context = await phone(viewport);
    try {
      const page = await openPage(context);
      await startGame(page);
      const a = await pointOf(page, 60, 150);
      const t = await touches(page);
      await t.start([{ x: a.x, y: a.y, id: 1 }]);
      await later(300);
      assert.ok(await page.locator('#press-sign').isVisible(), 'no sign of the long press coming');
      await later(400);
      await t.end();
      assert.ok(await page.locator('#press-sign').isHidden());
      const wall = await buildWall(page, 150, 80);
      assert.equal(wall.direction, 'horizontal', JSON.stringify(wall));
      assert.equal(wall.middle, 0, JSON.stringify(wall));
    } finally {
      await context.close();
    }
  });
}

test('a finger that shakes a little during a tap builds where it landed', { timeout: guard }, async () => {
  const context = await phone(phones.portrait);
  try {
    const page = await openPage(context);
    await startGame(page);
    await defineWallFinder(page);
    await page.evaluate(() => keepScreen());
    const p = await pointOf(page, 120, 90);
    const t = await touches(page);
    await t.start([{ x: p.x, y: p.y, id: 1 }]);
    // Eight CSS pixels on this phone are six or seven game pixels.
    await t.move([{ x: p.x + 8, y: p.y + 5, id: 1 }]);
    await t.end();
    const handle = await page.waitForFunction(() => wallThrough(120, 90), null, { polling: 'raf', timeout: 10000 });
    const wall = await handle.jsonValue();
    assert.deepEqual({ direction: wall.direction, middle: wall.middle }, { direction: 'vertical', middle: 0 }, JSON.stringify(wall));
  } finally {
    await context.close();
  }
});

test('in touchpad mode a drag moves the cursor by as much and a tap builds where the cursor is; the mode is kept', { timeout: guard }, async () => {
  const context = await phone(phones.landscape);
  try {
    const page = await openPage(context);
    // The tap that starts the game leaves the cursor's centre at (160, 100).
    await startGame(page);
    await page.getByRole('button', { name: 'Touchpad' }).tap();
    assert.equal(await page.getByRole('button', { name: 'Touchpad' }).getAttribute('aria-pressed'), 'true');
    // From anywhere, 40 game pixels right and 20 down, a little at a time.
    const from = await pointOf(page, 40, 40);
    const to = await pointOf(page, 80, 60);
    const t = await touches(page);
    await t.start([{ x: from.x, y: from.y, id: 1 }]);
    for (let i = 1; i <= 10; ++i) {
      await t.move([{ x: from.x + ((to.x - from.x) * i) / 10, y: from.y + ((to.y - from.y) * i) / 10, id: 1 }]);
    }
    await t.end();
    await defineWallFinder(page);
    await page.evaluate(() => keepScreen());
    // The tap is elsewhere; the wall starts under the cursor.
    await tap(page, 250, 160);
    const handle = await page.waitForFunction(() => wallThrough(200, 120), null, { polling: 'raf', timeout: 10000 });
    assert.equal((await handle.jsonValue()).middle, 0);

    await page.reload();
    assert.equal(await page.getByRole('button', { name: 'Touchpad' }).getAttribute('aria-pressed'), 'true');
  } finally {
    await context.close();
  }
});

for (const [name, viewport] of Object.entries(phones)) {
  test(`${name}: the Menu button opens the menu`, { timeout: guard }, async () => {
    const context = await phone(viewport);
    try {
      const page = await openPage(context);
      await startGame(page);
      await page.getByRole('button', { name: 'Menu' }).tap();
      await waitFor(page, screens.menu);
    } finally {
      await context.close();
    }
  });
}

for (const [name, viewport] of Object.entries(phones)) {
  test(`${name}: a name typed into the text field after a game played by touch is in the table after a reload`, { timeout: guard }, async () => {
    const context = await phone(viewport);
    try {
      await web.storeTable(context, lowTable, openPage);

      const page = await openPage(context);
      await startGame(page);
      const virtualTime = await virtualClock(page);
      // The level's two minutes run out, and the name entry comes a moment later.
      await virtualTime(120000);
      const focused = () => page.evaluate(() => document.activeElement.id);
      for (let s = 0; s < 60 && (await focused()) !== 'name-field'; ++s) await virtualTime(1000);
      // The name entry took the field, which brings up a phone's keyboard.
      assert.equal(await focused(), 'name-field');
      // The headline shows a moment before the entry takes keys, as a player's first key comes.
      await virtualTime(500);
      const storesBefore = await page.evaluate(() => Quellix.stores);
      // A phone's keyboard sends text, and keydown only as 229; ñ has no key on the PC.
      const cdp = await context.newCDPSession(page);
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', windowsVirtualKeyCode: 229, key: 'Unidentified' });
      await page.keyboard.insertText('Bañob');
      await virtualTime(1000);
      assert.equal(await page.locator('#name-field').inputValue(), 'BAOB');
      await page.keyboard.press('Backspace');
      await page.keyboard.insertText('k');
      await virtualTime(1000);
      await page.keyboard.press('Enter');
      await waitForSave(page, virtualTime, storesBefore);
      await page.close();
      const again = await openPage(context);
      await waitFor(again, screens.title);
      const table = await gameFile(again, 'SCORE.DAT');
      assert.match(table, /\r\nBAOK;0;@$/, table);
    } finally {
      await context.close();
    }
  });
}

// Two fingers spread apart from (x, y), as a player zooms, by up to reach on either side.
async function pinch(cdp, x, y, reach) {
  const points = (d) => [{ x: x - d, y: y - d / 2, id: 1 }, { x: x + d, y: y + d / 2, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(15) });
  for (let d = 25; d <= reach; d += 10) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(d) });
    await later(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

for (const [name, viewport] of Object.entries(phones)) {
  test(`${name}: a pinch and a double tap leave the page at its scale`, { timeout: guard }, async () => {
    const context = await phone(viewport);
    try {
      const page = await openPage(context);
      await waitFor(page, screens.title);
      const cdp = await context.newCDPSession(page);
      // On the picture, and where the buttons are.
      const controls = await page.locator('#controls').boundingBox();
      const places = [await pointOf(page, 160, 100), { x: controls.x + controls.width / 2, y: controls.y + controls.height / 2 }];
      for (const { x, y } of places) {
        const reach = Math.min(x, viewport.width - x, 2 * y, 2 * (viewport.height - y)) - 5;
        await pinch(cdp, x, y, reach);
        await later(300);
        assert.equal(await page.evaluate(() => visualViewport.scale), 1, `a pinch at ${x}, ${y}`);
        await page.touchscreen.tap(x, y);
        await later(50);
        await page.touchscreen.tap(x, y);
        await later(500);
        assert.equal(await page.evaluate(() => visualViewport.scale), 1, `a double tap at ${x}, ${y}`);
      }
      assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0]);
    } finally {
      await context.close();
    }
  });
}

test('the page\'s buttons are outside the picture and on the screen', { timeout: guard }, async () => {
  const screensToTry = [
    { ...phones.portrait, touch: true },
    { ...phones.landscape, touch: true },
    { width: 1024, height: 768 },
    { width: 1280, height: 900 },
    { width: 1280, height: 1024 },
    { width: 1920, height: 1080 },
  ];
  // The picture and every control shown; on a touch screen also with the name's field up.
  const look = (page) => page.evaluate(() => {
    const box = (e) => e.getBoundingClientRect();
    const controls = [...document.querySelectorAll('#controls button, #controls input')]
      .filter((b) => b.offsetParent !== null)
      .map((b) => ({ name: b.textContent || b.id, box: box(b) }));
    return { picture: box(document.getElementById('screen')), controls, width: innerWidth, height: innerHeight };
  });
  for (const s of screensToTry) {
    const viewport = { width: s.width, height: s.height };
    const context = s.touch ? await phone(viewport) : await web.browser.newContext({ viewport });
    try {
      const page = await openPage(context);
      const views = [await look(page)];
      if (s.touch) {
        await page.getByRole('button', { name: 'Keyboard' }).tap();
        views.push(await look(page));
        assert.ok(views[1].controls.some((c) => c.name === 'name-field'), 'no field for the name');
      }
      for (const seen of views) {
        const label = `${s.width} x ${s.height}${seen === views[1] ? ', the field up' : ''}`;
        const p = seen.picture;
        assert.ok(p.width >= 0.8 * Math.min(s.width, (s.height * 4) / 3) - 120, `${label}: a picture of ${p.width} x ${p.height}`);
        assert.ok(Math.abs(p.width * 3 - p.height * 4) <= 4, `${label}: not 4:3`);
        const names = seen.controls.map((b) => b.name);
        for (const wanted of ['Menu', 'Direction', 'Fullscreen', 'Whole pixels']) assert.ok(names.includes(wanted), `${label}: ${names}`);
        if (s.touch) for (const wanted of ['Keyboard', 'Touchpad']) assert.ok(names.includes(wanted), `${label}: ${names}`);
        for (const { name, box } of seen.controls) {
          const apart = box.right <= p.left || box.left >= p.right || box.bottom <= p.top || box.top >= p.bottom;
          assert.ok(apart, `${label}: ${name} at ${JSON.stringify(box)} on the picture ${JSON.stringify(p)}`);
          const inside = box.left >= 0 && box.top >= 0 && box.right <= seen.width && box.bottom <= seen.height;
          assert.ok(inside, `${label}: ${name} off the screen at ${JSON.stringify(box)}`);
          if (s.touch) assert.ok(box.width >= 44 && box.height >= 44, `${label}: ${name} too small for a thumb`);
        }
      }
    } finally {
      await context.close();
    }
  }
});

test('whole pixels make every game pixel the same block of the screen\'s pixels, and are kept', { timeout: guard }, async () => {
  for (const [viewport, scale] of [[{ width: 1280, height: 800 }, 1], [phones.landscape, 3]]) {
    const context = await web.browser.newContext({ viewport, deviceScaleFactor: scale });
    try {
      const page = await openPage(context);
      // In the screen's pixels; the page's layout keeps sizes to a 64th of its own pixel.
      const size = () => page.evaluate(() => {
        const box = document.getElementById('screen').getBoundingClientRect();
        return [box.width * devicePixelRatio, box.height * devicePixelRatio].map((v) => Math.round(v * 10) / 10);
      });
      const label = `${viewport.width} x ${viewport.height} at ${scale}`;
      const [w, h] = await size();
      assert.ok(w % 320 !== 0 || h % 200 !== 0, `${label}: whole already at ${w} x ${h}`);
      await page.keyboard.press('F9');
      const [w2, h2] = await size();
      assert.ok(w2 % 320 === 0 && h2 % 200 === 0 && w2 > 0, `${label}: ${w2} x ${h2}`);
      // Each game pixel as near to the picture's 4:3 as whole numbers go, never flatter than square.
      assert.ok(h2 / 200 >= w2 / 320 && h2 / 200 <= Math.ceil((1.2 * w2) / 320), `${label}: ${w2} x ${h2}`);
      await page.reload();
      assert.deepEqual(await size(), [w2, h2], label);
      assert.equal(await page.getByRole('button', { name: 'Whole pixels' }).getAttribute('aria-pressed'), 'true');
      await page.getByRole('button', { name: 'Whole pixels' }).click();
      assert.deepEqual(await size(), [w, h], label);
    } finally {
      await context.close();
    }
  }
});

test('where the browser has no fullscreen for a page (an iPhone) there is no Fullscreen button', { timeout: guard }, async () => {
  const context = await phone(phones.portrait);
  try {
    await context.addInitScript(() => {
      Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
      delete Element.prototype.requestFullscreen;
    });
    const page = await openPage(context);
    assert.equal(await page.getByRole('button', { name: 'Fullscreen' }).count(), 0);
    assert.ok(await page.getByRole('button', { name: 'Menu' }).isVisible());
  } finally {
    await context.close();
  }
});

test('by the keyboard alone: Tab to the buttons and back, the paused sign spoken, Space plays again', { timeout: guard }, async () => {
  const context = await web.browser.newContext({ viewport: { width: 1024, height: 768 } });
  try {
    const page = await openPage(context);
    await waitFor(page, screens.title);
    const click = (x, y) => clickScreen(page, x, y);
    await click(160, 100);
    await waitFor(page, screens.level1);
    assert.ok(await page.getByRole('application', { name: /the game's screen/i }).isVisible());
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    assert.equal(await focused(), 'screen');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'menu-button');
    await page.keyboard.press('Enter');
    await waitFor(page, screens.menu);
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'screen');
    // The paused sign is said as well as shown.
    assert.equal(await page.locator('#spoken').getAttribute('aria-live'), 'polite');
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await page.waitForFunction(() => /paused/i.test(document.getElementById('spoken').textContent), null, { timeout: 10000 });
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await page.waitForFunction(() => !/paused/i.test(document.getElementById('spoken').textContent), null, { timeout: 10000 });
    // Quit from the menu: the Play again button has the focus, and Space presses it.
    await click(60, 100);
    await page.waitForFunction(() => document.body.dataset.state === 'over', null, { timeout: 10000 });
    assert.equal(await focused(), 'again');
    await Promise.all([page.waitForEvent('load'), page.keyboard.press('Space')]);
  } finally {
    await context.close();
  }
});
