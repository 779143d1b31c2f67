// The page's own buttons and where the picture goes. The buttons sit outside the picture, never
// on it: beside it where the window is wider than the picture (the black bars), below it where
// it is taller, whichever leaves the larger picture. What the player chose (the touchpad, whole
// pixels) is remembered in the browser for the next visit.
'use strict';

window.QuellixParts = window.QuellixParts || {};

QuellixParts.controls = function (page) {
  var body = document.body;
  var controls = document.getElementById('controls');
  var canvas = page.canvas;
  var stage = page.stage;
  var fullscreenButton = document.getElementById('fullscreen');
  var touchModeButton = document.getElementById('touch-mode');
  var wholePixelsButton = document.getElementById('whole-pixels');

  // A browser that keeps nothing (storage blocked) plays all the same, with the defaults.
  function remembered(name) {
    try {
      return localStorage.getItem('quellix.' + name);
    } catch (e) {
      return null;
    }
  }
  function remember(name, value) {
    try {
      localStorage.setItem('quellix.' + name, value);
    } catch (e) {
      // not kept; the choice holds for this visit
    }
  }

  // The buttons for fingers only where there are fingers; a phone's own keyboard and the
  // touchpad mean nothing to a mouse.
  var touchDevice = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
  body.classList.toggle('touch', touchDevice);
  // iPhones have no fullscreen for a page (the page added to the home screen has the screen to
  // itself): there the button would do nothing, so it is not there.
  var root = document.documentElement;
  fullscreenButton.hidden = !(document.fullscreenEnabled && root.requestFullscreen);

  var touchpad = remembered('touch-mode') === 'touchpad';
  var wholePixels = remembered('whole-pixels') === 'on';
  function showChoices() {
    touchModeButton.setAttribute('aria-pressed', String(touchpad));
    wholePixelsButton.setAttribute('aria-pressed', String(wholePixels));
  }
  showChoices();

  // A click by mouse or finger gives the keys back to the game; a button pressed from the
  // keyboard (Tab, then Enter or Space: detail 0) keeps the focus, for the next Tab.
  function onPress(button, action, keepFocus) {
    button.addEventListener('click', function (e) {
      action();
      if (e.detail > 0 && !keepFocus) page.focusGame();
    });
  }
  onPress(document.getElementById('menu-button'), function () {
    page.tapKey('Escape');
  });
  onPress(document.getElementById('direction-button'), page.rightClick);
  onPress(document.getElementById('keyboard-button'), page.openTextEntry, true);
  onPress(fullscreenButton, page.toggleFullscreen);
  onPress(touchModeButton, function () {
    touchpad = !touchpad;
    remember('touch-mode', touchpad ? 'touchpad' : 'direct');
    showChoices();
  });
  onPress(wholePixelsButton, toggleWholePixels);

  function toggleWholePixels() {
    wholePixels = !wholePixels;
    remember('whole-pixels', wholePixels ? 'on' : 'off');
    showChoices();
    layout();
  }

  document.addEventListener('fullscreenchange', function () {
    fullscreenButton.textContent = document.fullscreenElement ? 'Leave fullscreen' : 'Fullscreen';
  });

  // The largest 4:3 picture in width x height, as the desktop's window has it (viewport.h).
  function pictureSize(width, height) {
    if (width <= 0 || height <= 0) return { w: 0, h: 0 };
    var w = Math.min(width, Math.floor((height * 4) / 3));
    return { w: w, h: Math.floor((w * 3) / 4) };
  }
  // With whole pixels: each game pixel a block of n x m device pixels, m the nearest whole
  // number to 1.2 n that fits (else the other way), never below n; the desktop's F9, on the
  // screen's own pixels rather than the page's.
  function wholePixelSize(width, height) {
    var ratio = window.devicePixelRatio || 1;
    var dw = Math.floor(width * ratio);
    var dh = Math.floor(height * ratio);
    for (var n = Math.floor(dw / 320); n >= 1; --n) {
      var nearest = Math.round(1.2 * n);
      var other = nearest > 1.2 * n ? Math.floor(1.2 * n) : Math.ceil(1.2 * n);
      var tries = [nearest, other];
      for (var i = 0; i < tries.length; ++i) {
        var m = tries[i];
        if (m < n || 200 * m > dh) continue;
        return { w: (320 * n) / ratio, h: (200 * m) / ratio };
      }
    }
    return pictureSize(width, height);
  }
  function fitIn(width, height) {
    return wholePixels ? wholePixelSize(width, height) : pictureSize(width, height);
  }

  // The picture's place: the buttons in a column beside it (its width taken on both sides, so
  // that the picture stays in the middle) or in rows below it, whichever picture is larger.
  function layout() {
    var width = root.clientWidth;
    var height = root.clientHeight;
    body.classList.add('measuring');
    body.dataset.controls = 'side';
    var column = controls.offsetWidth;
    var beside = fitIn(width - 2 * column, height);
    body.dataset.controls = 'below';
    var rows = controls.offsetHeight;
    // Below, the panels (recordings, tables) come under the buttons and need room of their own,
    // or they would fall off the page.
    if (panels && panels.children.length) rows += panels.scrollHeight;
    body.classList.remove('measuring');
    var below = fitIn(width, height - rows);
    var side = beside.w * beside.h > below.w * below.h;
    var picture = side ? beside : below;
    body.dataset.controls = side ? 'side' : 'below';
    stage.style.width = side ? picture.w + 'px' : '';
    stage.style.height = side ? '' : picture.h + 'px';
    canvas.style.width = picture.w + 'px';
    canvas.style.height = picture.h + 'px';
  }
  window.addEventListener('resize', layout);
  // A panel added, opened or folded changes the room the picture has.
  var panels = document.getElementById('side');
  if (panels && window.MutationObserver)
    new MutationObserver(layout).observe(panels, {
      childList: true,
      subtree: true,
      attributes: true,
      attributeFilter: ['open', 'hidden'],
    });
  if (window.visualViewport) visualViewport.addEventListener('resize', layout);
  layout();

  return {
    layout: layout,
    toggleWholePixels: toggleWholePixels,
    touchpad: function () {
      return touchpad;
    },
  };
};
