// The page around the game: it queues the player's input for the program, shows the frames it
// sends, and says in words what went wrong when something did. The program (quellix.js) asks
// for all of this through the Quellix object below; the player's storage is storage.js's, put
// into the program.
'use strict';

(function () {
  var settings = new URLSearchParams(location.search);
  // A scripted run takes its input from the script alone.
  var scripted = settings.has('script');
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  var pausedSign = document.getElementById('paused');
  var endPanel = document.getElementById('end');
  var failure = document.getElementById('failure');
  var keyboardPanel = document.getElementById('keyboard');
  var spoken = document.getElementById('spoken');

  var events = [];
  var drawPending = false;
  var image = null;
  var running = false;
  var over = scripted;

  // The program, while it waits for the player: what ends its wait (null: it is not waiting),
  // and whether a frame drawn ends it too.
  var waiter = null;
  var waiterWantsFrame = false;

  function wake() {
    if (waiter) waiter();
  }

  function queue(e) {
    events.push(e);
    wake();
  }

  // Mouse buttons as the driver counts them.
  var buttonBits = { 0: 1, 1: 4, 2: 2 };

  // A key pressed and let go; the program keeps it down long enough for the game to see it.
  function tapKey(code) {
    if (over) return;
    queue({ kind: 1, code: code, key: code });
    queue({ kind: 3, code: code, key: code });
  }
  // A click of a driver button where the cursor is (width 0: the cursor stays).
  function click(button) {
    if (over) return;
    queue({ kind: 5, button: button, width: 0 });
    queue({ kind: 6, button: button, width: 0 });
  }

  // Words for a screen reader, for what the picture says without them.
  function speak(text) {
    spoken.textContent = text;
  }

  // reload: the failure is one a new try may mend (a file that did not come): a button says so.
  function fail(message, reload) {
    over = true;
    failure.textContent = message;
    if (reload) {
      var again = document.createElement('button');
      again.type = 'button';
      again.textContent = 'Reload';
      again.addEventListener('click', function () {
        location.reload();
      });
      failure.appendChild(document.createElement('br'));
      failure.appendChild(again);
    }
    failure.hidden = false;
    pausedSign.hidden = true;
    document.body.dataset.state = 'failed';
  }

  function mouseEvent(kind, e) {
    var box = canvas.getBoundingClientRect();
    return {
      kind: kind,
      button: buttonBits[e.button] || 0,
      x: Math.floor(e.clientX - box.left),
      y: Math.floor(e.clientY - box.top),
      width: Math.floor(box.width),
      height: Math.floor(box.height),
    };
  }

  // The whole page goes fullscreen, so that its buttons stay beside the picture.
  function toggleFullscreen() {
    var root = document.documentElement;
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(function () {});
    }
  }

  // The player's last input was a finger (set at each touch, cleared by a click or a key).
  var byTouch = false;
  // A touch the page leaves to the browser (on a button) is followed by mouse events the browser
  // makes up for pages that know no touch, at the finger's place: they would move the cursor,
  // so the mouse is not listened to for a moment after a touch.
  var touchedAtMs = -Infinity;
  var afterTouchMs = 1000;
  function touchedLately() {
    return performance.now() - touchedAtMs < afterTouchMs;
  }
  ['touchstart', 'touchend'].forEach(function (kind) {
    document.addEventListener(
      kind,
      function () {
        touchedAtMs = performance.now();
      },
      { passive: true, capture: true }
    );
  });
  // What the page's parts (touch.js, controls.js, text_entry.js) are given of the page.
  var page = {
    canvas: canvas,
    stage: stage,
    queue: function (e) {
      if (!over) queue(e);
    },
    isOver: function () {
      return over;
    },
    tapKey: tapKey,
    leftClick: function () {
      click(1);
    },
    rightClick: function () {
      click(2);
    },
    toggleFullscreen: toggleFullscreen,
    focusGame: function () {
      canvas.focus({ preventScroll: true });
    },
    touched: function () {
      byTouch = true;
      // A tap on the picture while the name is typed leaves the phone's keyboard up.
      if (!textEntry || !textEntry.typing()) canvas.focus({ preventScroll: true });
      back();
    },
    playedByTouch: function () {
      return byTouch;
    },
    afterTap: function () {
      if (textEntry) textEntry.tapped();
    },
    openTextEntry: function () {
      if (textEntry) textEntry.open();
    },
    layout: function () {
      if (controls) controls.layout();
    },
    touchpad: function () {
      return !!controls && controls.touchpad();
    },
  };
  var parts = window.QuellixParts || {};
  var textEntry = null;
  var controls = null;

  // In fullscreen the page takes every key where the browser lets it, so that ESC reaches the
  // game's menu; holding ESC still leaves fullscreen.
  document.addEventListener('fullscreenchange', function () {
    var keyboard = navigator.keyboard;
    if (document.fullscreenElement) {
      if (keyboard && keyboard.lock) keyboard.lock().catch(function () {});
    } else if (keyboard && keyboard.unlock) {
      keyboard.unlock();
    }
    canvas.focus();
  });

  window.addEventListener('keydown', function (e) {
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    // The browser's own shortcuts stay the browser's; every other key is the game's alone, so
    // Space, Backspace, the arrows and the rest never scroll or leave the page. Tab goes from
    // the game to the page's buttons and back, as on any page; the game types nothing with it.
    if (e.ctrlKey || e.metaKey || e.code === 'F5' || e.code === 'F11' || e.code === 'F12') return;
    if (e.code === 'Tab') return;
    if (e.target !== document.body && e.target !== canvas && e.target !== window) return;
    e.preventDefault();
    // Whole pixels on and off, as F9 does on the desktop.
    if (e.code === 'F9') {
      if (!e.repeat && controls) controls.toggleWholePixels();
      return;
    }
    if (over) return;
    byTouch = false;
    queue({ kind: e.repeat ? 2 : 1, code: e.code, key: e.key });
  });
  window.addEventListener('keyup', function (e) {
    if (e.code === 'Tab' || e.code === 'F9') return;
    if (e.target !== document.body && e.target !== canvas && e.target !== window) return;
    e.preventDefault();
    if (!over) queue({ kind: 3, code: e.code, key: e.key });
  });
  window.addEventListener('mousemove', function (e) {
    if (touchedLately()) return;
    if (!over) queue(mouseEvent(4, e));
  });
  canvas.addEventListener('mousedown', function (e) {
    e.preventDefault();
    canvas.focus();
    if (touchedLately()) return;
    // A click, not a move: the browser also moves its mouse by itself when the page changes
    // under it.
    byTouch = false;
    if (!over) queue(mouseEvent(5, e));
  });
  window.addEventListener('mouseup', function (e) {
    if (!over && !touchedLately()) queue(mouseEvent(6, e));
  });
  canvas.addEventListener('contextmenu', function (e) {
    e.preventDefault();
  });

  function lookedAt() {
    return document.visibilityState === 'visible' && document.hasFocus();
  }
  function away() {
    queue({ kind: 7 });
  }
  function back() {
    if (lookedAt()) queue({ kind: 8 });
  }
  window.addEventListener('blur', away);
  window.addEventListener('focus', back);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') back();
    else away();
  });
  pausedSign.addEventListener('mousedown', back);

  document.getElementById('again').addEventListener('click', function () {
    location.reload();
  });
  if (parts.controls) controls = parts.controls(page);
  if (parts.textEntry) textEntry = parts.textEntry(page);
  if (parts.touch && !scripted) parts.touch(page);

  // Puts the last frame the program sent on the canvas; the canvas's size follows the frame's.
  function draw() {
    drawPending = false;
    if (!image) return;
    if (canvas.width !== image.width || canvas.height !== image.height) {
      canvas.width = image.width;
      canvas.height = image.height;
    }
    context.putImageData(image, 0, 0);
    ++Quellix.framesShown;
    if (waiterWantsFrame) wake();
    if (image.width === 320 && Quellix.firstGraphicsFrameMs === null) {
      Quellix.firstGraphicsFrameMs = performance.now();
    }
  }

  // The pad's buttons under the Gamepad API's standard layout, as the program counts them
  // (gamepad.h): A, B, X, Y, Back, Start, then the d-pad's up, down, left and right.
  var padButtons = [0, 1, 2, 3, 8, 9, 12, 13, 14, 15];
  // Chromium reads the pads on a thread of the browser's own some 250 times a second, from a
  // page's first getGamepads() or connection listener until the page has no connection listener
  // left: more than the whole page costs while nothing moves. So the program says when the pads
  // are to be read (watchPads), and between times they are not asked for at all.
  var padsWatched = false;
  function padConnected() {
    wake();
  }
  var padHeld = function (pad, i) {
    var b = pad.buttons[i];
    return !!b && (typeof b === 'object' ? b.pressed || b.value > 0.5 : b > 0.5);
  };
  var padValue = function (pad, i) {
    var b = pad.buttons[i];
    return !b ? 0 : typeof b === 'object' ? b.value || (b.pressed ? 1 : 0) : b;
  };
  var keyboardKeys = [];

  window.Quellix = {
    // Pictures the script's shots took, by file name: width, height, scale, rgb (0xRRGGBB).
    shots: {},
    // How the script ended: { status, message }.
    scriptResult: null,
    framesShown: 0,
    // When the first picture in graphics mode reached the canvas (ms after navigation).
    firstGraphicsFrameMs: null,

    setting: function (name) {
      return settings.get(name) || '';
    },
    // Every connected pad at once: the stick pushed furthest, the deeper trigger, any button.
    readPad: function () {
      if (!padsWatched || !navigator.getGamepads) return null;
      var pads = navigator.getGamepads() || [];
      var reading = null;
      for (var p = 0; p < pads.length; ++p) {
        var pad = pads[p];
        if (!pad || !pad.connected) continue;
        if (!reading) reading = { x: 0, y: 0, trigger: 0, buttons: 0 };
        var x = pad.axes[0] || 0;
        var y = pad.axes[1] || 0;
        if (Math.hypot(x, y) > Math.hypot(reading.x, reading.y)) {
          reading.x = x;
          reading.y = y;
        }
        reading.trigger = Math.max(reading.trigger, padValue(pad, 6), padValue(pad, 7));
        for (var i = 0; i < padButtons.length; ++i) {
          if (padHeld(pad, padButtons[i])) reading.buttons |= 1 << i;
        }
      }
      return reading;
    },
    // The pads read from now on (the listener keeps Chromium looking), or left alone.
    watchPads: function (on) {
      if (on === padsWatched) return;
      padsWatched = on;
      if (on) window.addEventListener('gamepadconnected', padConnected);
      else window.removeEventListener('gamepadconnected', padConnected);
    },
    setKeyboardKeys: function (rows) {
      keyboardPanel.textContent = '';
      keyboardKeys = rows.split('\n').map(function (row) {
        var line = document.createElement('div');
        line.className = 'keys';
        keyboardPanel.appendChild(line);
        return row.split(' ').map(function (label) {
          var key = document.createElement('span');
          key.className = 'key';
          key.textContent = label;
          line.appendChild(key);
          return key;
        });
      });
    },
    // The on-screen keyboard over the canvas with the key at (row, column) chosen; -1: none.
    showKeyboard: function (row, column) {
      keyboardPanel.hidden = row < 0 || over;
      keyboardKeys.forEach(function (keys, r) {
        keys.forEach(function (key, c) {
          key.classList.toggle('chosen', r === row && c === column);
        });
      });
    },
    // A command for the program queued beside the player's events (a replay's controls): a
    // program that waits for the player takes it at once.
    wakeProgram: wake,
    takeEvent: function () {
      return events.shift();
    },
    frameDue: function () {
      return !drawPending;
    },
    // Resolves at the player's next input, after ms milliseconds (none: ms < 0), or, with
    // forFrame, once the canvas can take a frame; at once when one of those is already so.
    // A pad sends no events (the Gamepad API is only read): while one is connected the program
    // asks for a wait of about a display frame, to read it again.
    waitForInput: function (ms, forFrame) {
      return new Promise(function (resolve) {
        if (events.length > 0 || (forFrame && !drawPending)) {
          resolve();
          return;
        }
        var timer = ms >= 0 ? setTimeout(done, ms) : null;
        function done() {
          if (timer !== null) clearTimeout(timer);
          waiter = null;
          waiterWantsFrame = false;
          resolve();
        }
        waiter = done;
        waiterWantsFrame = forFrame;
      });
    },
    // The frame goes to the canvas at the next animation frame, or at once when the program
    // is over; until it is drawn, frameDue() says no, so no frame waits behind another.
    showFrame: function (rgb, width, height, now) {
      if (!image || image.width !== width || image.height !== height) {
        image = context.createImageData(width, height);
      }
      var data = image.data;
      for (var i = 0, j = 0; i < rgb.length; ++i, j += 4) {
        var c = rgb[i];
        data[j] = (c >>> 16) & 255;
        data[j + 1] = (c >>> 8) & 255;
        data[j + 2] = c & 255;
        data[j + 3] = 255;
      }
      if (now) {
        draw();
      } else if (!drawPending) {
        drawPending = true;
        requestAnimationFrame(draw);
      }
    },
    showPaused: function (paused) {
      pausedSign.hidden = !paused || over;
      document.body.dataset.paused = paused ? 'yes' : 'no';
      if (!over) speak(paused ? 'Paused: click the game to go on.' : 'The game goes on.');
    },
    showNameEntry: function (shown) {
      if (shown) speak('You made a hi-score: type your name, then Enter.');
      if (textEntry) textEntry.nameEntry(shown);
    },
    showEnd: function (status) {
      over = true;
      pausedSign.hidden = true;
      endPanel.hidden = false;
      document.body.dataset.state = 'over';
      document.body.dataset.status = String(status);
      speak('The game is over.');
      // Enter or Space plays again at once.
      document.getElementById('again').focus({ preventScroll: true });
    },
    showFailure: fail,
    keepShot: function (name, rgb, width, height, scale) {
      this.shots[name] = { width: width, height: height, scale: scale, rgb: rgb };
    },
    scriptFinished: function (status, message) {
      this.scriptResult = { status: status, message: message };
      document.body.dataset.state = 'script-done';
    },
  };

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run WebAssembly, which the game needs.');
    return;
  }

  window.addEventListener('error', function (e) {
    if (!running) fail('The game could not be loaded: ' + (e.message || 'a file is missing'));
  });

  window.Module = {
    canvas: canvas,
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.error(text);
    },
    onRuntimeInitialized: function () {
      running = true;
      document.body.dataset.state = 'running';
      if (document.visibilityState !== 'visible') away();
    },
    onAbort: function (what) {
      if (running) fail('The game stopped: ' + what);
      else if (window.QuellixLoading) QuellixLoading.startFailed(what);
      else fail('The game could not be loaded: ' + what);
    },
  };

  // loading.js fetches the program and its data under its sign, and starts quellix.js.
  if (window.QuellixLoading) {
    QuellixLoading.run(window.Module);
  } else {
    fail('The game could not be loaded: loading.js was not found. Reload to try again.', true);
  }
  canvas.focus();
})();
