// Fingers on the picture, played as the mouse. A tap is a left click where the finger is: the
// cursor goes with its centre under the finger, then the button goes down and up. A second
// finger tapping while one is down, or a finger held still for half a second, is the right
// button (the next wall's direction); a ring at the finger shows the long press coming. During
// a press the cursor holds still, so a shaky finger does not move the wall; a finger that goes
// clearly further is a drag, which moves the cursor and clicks nothing. In touchpad mode a drag
// moves the cursor by as much as the finger moves over the picture, and a tap clicks where the
// cursor is. All of it reaches the game as the mouse driver's buttons and place.
'use strict';

window.QuellixParts = window.QuellixParts || {};

QuellixParts.touch = function (page) {
  var stage = page.stage;
  var canvas = page.canvas;
  var sign = document.getElementById('press-sign');
  // The program takes a finger's place in sixteenths of a CSS pixel: a game pixel on a phone is
  // little more than one, and a whole pixel would put the cursor a game pixel off.
  var fine = 16;
  var longPressMs = 500;
  // The ring shows after this much of the long press: a quick tap never flashes it.
  var signAfterMs = 150;
  // How far a finger may wander (CSS pixels) and still be pressing, not dragging.
  var slop = 12;

  var press = null; // the gesture under way: its first finger, where it started, what it did
  var fingers = 0;

  function place(touch) {
    var box = canvas.getBoundingClientRect();
    return {
      x: Math.floor((touch.clientX - box.left) * fine),
      y: Math.floor((touch.clientY - box.top) * fine),
      width: Math.round(box.width * fine),
      height: Math.round(box.height * fine),
    };
  }
  function fingerAt(touch) {
    var at = place(touch);
    at.kind = 9;
    page.queue(at);
  }

  function hideSign() {
    sign.hidden = true;
    sign.classList.remove('coming');
  }
  function stopTimers() {
    if (!press) return;
    clearTimeout(press.signTimer);
    clearTimeout(press.longTimer);
    hideSign();
  }
  function showSign() {
    var box = stage.getBoundingClientRect();
    sign.style.left = press.clientX - box.left + 'px';
    sign.style.top = press.clientY - box.top + 'px';
    sign.style.animationDuration = longPressMs - signAfterMs + 'ms';
    sign.hidden = false;
    // A new animation each time: the class comes back after the browser has seen it go.
    void sign.offsetWidth;
    sign.classList.add('coming');
  }
  // The press became the right button: nothing more comes of this gesture.
  function rightClick() {
    stopTimers();
    press.done = true;
    page.rightClick();
  }

  function ours(e) {
    // The page's panels and buttons over the stage take their own touches.
    return e.target === canvas || e.target === stage;
  }

  stage.addEventListener(
    'touchstart',
    function (e) {
      if (!ours(e) && !press) return;
      e.preventDefault();
      page.touched();
      if (page.isOver()) return;
      fingers += e.changedTouches.length;
      if (press) {
        if (!press.done) rightClick();
        return;
      }
      var touch = e.changedTouches[0];
      press = {
        id: touch.identifier,
        clientX: touch.clientX,
        clientY: touch.clientY,
        lastX: Math.round(touch.clientX * fine),
        lastY: Math.round(touch.clientY * fine),
        dragging: false,
        done: false,
        touchpad: page.touchpad(),
      };
      if (!press.touchpad) fingerAt(touch);
      press.signTimer = setTimeout(showSign, signAfterMs);
      press.longTimer = setTimeout(rightClick, longPressMs);
      if (e.changedTouches.length > 1) rightClick();
    },
    { passive: false }
  );

  stage.addEventListener(
    'touchmove',
    function (e) {
      if (!press) return;
      e.preventDefault();
      for (var i = 0; i < e.changedTouches.length; ++i) {
        var touch = e.changedTouches[i];
        if (touch.identifier !== press.id) continue;
        if (!press.dragging) {
          if (Math.hypot(touch.clientX - press.clientX, touch.clientY - press.clientY) < slop) continue;
          if (press.done) continue;
          stopTimers();
          press.dragging = true;
          press.done = true;
        }
        if (press.touchpad) {
          // Moves between places rounded the same way add up to the whole drag.
          var box = canvas.getBoundingClientRect();
          var x = Math.round(touch.clientX * fine);
          var y = Math.round(touch.clientY * fine);
          page.queue({
            kind: 10,
            x: x - press.lastX,
            y: y - press.lastY,
            width: Math.round(box.width * fine),
            height: Math.round(box.height * fine),
          });
          press.lastX = x;
          press.lastY = y;
        } else {
          fingerAt(touch);
        }
      }
    },
    { passive: false }
  );

  function lift(e, cancelled) {
    if (!press) return;
    e.preventDefault();
    fingers = Math.max(0, fingers - e.changedTouches.length);
    if (e.touches.length === 0) fingers = 0;
    if (fingers > 0) return;
    stopTimers();
    var tap = !press.done && !cancelled;
    press = null;
    if (tap && !page.isOver()) page.leftClick();
    page.afterTap();
  }
  stage.addEventListener(
    'touchend',
    function (e) {
      lift(e, false);
    },
    { passive: false }
  );
  stage.addEventListener(
    'touchcancel',
    function (e) {
      lift(e, true);
    },
    { passive: false }
  );
};
