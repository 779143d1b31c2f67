// A replay's controls in the page, the same as the desktop window's keys: Space pauses, Left
// and Right skip 5 s (Shift 30 s), + and - change the speed, the period steps one frame while
// paused, Home goes to the start and End to the end, I shows the recorded buttons and clicks or
// not; and under the picture a timeline to drag to any moment, with buttons for the same. The program takes the commands queued here whenever
// the replay gives the page its turn (src/host/web/replay_controls.cpp) and says where the
// replay is. Loaded after recordings.js, whose end sign it takes down when the replay goes on.
'use strict';

(function () {
  var stage = document.getElementById('stage');
  // The program's numbering (replay_controls.cpp).
  var PAUSE = 1, SKIP = 2, FASTER = 3, SLOWER = 4, STEP = 5, JUMP = 6;

  Quellix.replayCommands = [];
  var state = { moment: 0, length: 0, speed: '1x', paused: false, ended: false };
  var dragging = false;

  function send(kind, value) {
    Quellix.replayCommands.push({ kind: kind, value: value || 0 });
    Quellix.wakeProgram();
  }

  function clock(ms) {
    var s = Math.floor(ms / 1000);
    return Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0');
  }

  var bar = document.createElement('div');
  bar.id = 'replay-controls';
  bar.hidden = true;
  bar.setAttribute('role', 'group');
  bar.setAttribute('aria-label', "The replay's controls");

  function button(label, id, title, action) {
    var b = document.createElement('button');
    b.type = 'button';
    b.id = id;
    b.textContent = label;
    b.title = title;
    b.addEventListener('click', function () {
      action();
      // The keys stay the replay's after a click on a button.
      b.blur();
    });
    bar.appendChild(b);
    return b;
  }

  button('⏮', 'replay-start', 'The start (Home)', function () { send(JUMP, 0); });
  button('−30', 'replay-back-30', '30 s back (Shift+Left)', function () { send(SKIP, -30000); });
  button('−5', 'replay-back-5', '5 s back (Left)', function () { send(SKIP, -5000); });
  var pause = button('Pause', 'replay-pause', 'Pause and go on (Space)', function () {
    send(PAUSE);
  });
  button('Frame', 'replay-step', 'One frame on (.)', function () { send(STEP); });
  button('+5', 'replay-on-5', '5 s on (Right)', function () { send(SKIP, 5000); });
  button('+30', 'replay-on-30', '30 s on (Shift+Right)', function () { send(SKIP, 30000); });
  button('−', 'replay-slower', 'Slower (-)', function () { send(SLOWER); });
  var speed = document.createElement('span');
  speed.id = 'replay-speed';
  bar.appendChild(speed);
  button('+', 'replay-faster', 'Faster (+)', function () { send(FASTER); });

  // The recorded player's input, as the window's I shows it: the buttons held, in the bar, and
  // a square around each place clicked in the last second of the replay's time, drawn over the
  // picture on a layer of its own, never into the game's screen. Shown at first.
  var inputShown = true;
  var input = { buttons: 0, marks: [] };
  var inputButton = button('Input', 'replay-input', 'The recorded buttons and clicks shown or not (I)', function () {
    toggleInput();
  });
  inputButton.setAttribute('aria-pressed', 'true');
  var held = document.createElement('span');
  held.id = 'replay-buttons';
  held.setAttribute('aria-label', 'The buttons the recorded player holds');
  // As a mouse has them, left to right; the driver's bits.
  var heldButtons = [{ bit: 1, name: 'left' }, { bit: 4, name: 'middle' }, { bit: 2, name: 'right' }].map(function (b) {
    var box = document.createElement('span');
    box.className = 'replay-button ' + b.name;
    box.title = 'The ' + b.name + ' button';
    held.appendChild(box);
    return { bit: b.bit, box: box };
  });
  bar.appendChild(held);
  var markColours = { 1: '#ffd040', 2: '#40d0ff', 4: '#ff60c0' };
  var marks = document.createElement('canvas');
  marks.id = 'replay-marks';
  // Two of its pixels to a pixel of the game's screen, as the driver counts across.
  marks.width = 640;
  marks.height = 400;
  marks.hidden = true;
  var screen = document.getElementById('screen');
  screen.insertAdjacentElement('afterend', marks);

  function drawInput() {
    heldButtons.forEach(function (b) {
      b.box.classList.toggle('held', (input.buttons & b.bit) !== 0);
    });
    held.hidden = !inputShown;
    marks.hidden = bar.hidden;
    // Over the picture wherever the page's layout put it.
    marks.style.left = screen.offsetLeft + 'px';
    marks.style.top = screen.offsetTop + 'px';
    marks.style.width = screen.offsetWidth + 'px';
    marks.style.height = screen.offsetHeight + 'px';
    var context = marks.getContext('2d');
    context.clearRect(0, 0, marks.width, marks.height);
    if (!inputShown) return;
    input.marks.forEach(function (mark) {
      // Around the middle of the screen pixel clicked, four of them either way.
      var x = (mark.x >> 1) * 2 + 1;
      var y = mark.y * 2 + 1;
      context.strokeStyle = markColours[mark.button] || markColours[1];
      context.lineWidth = 2;
      context.strokeRect(x - 8, y - 8, 16, 16);
    });
  }

  function toggleInput() {
    inputShown = !inputShown;
    inputButton.setAttribute('aria-pressed', String(inputShown));
    drawInput();
  }

  var timeline = document.createElement('input');
  timeline.type = 'range';
  timeline.id = 'replay-timeline';
  timeline.min = '0';
  timeline.step = '100';
  timeline.value = '0';
  timeline.setAttribute('aria-label', 'The moment of the replay');
  bar.appendChild(timeline);
  var time = document.createElement('span');
  time.id = 'replay-time';
  time.setAttribute('aria-live', 'off');
  bar.appendChild(time);
  stage.appendChild(bar);

  function show() {
    var at = dragging ? Number(timeline.value) : state.moment;
    time.textContent = clock(at) + ' / ' + clock(Math.ceil(state.length / 1000) * 1000);
    speed.textContent = state.speed;
    pause.textContent = state.paused && !state.ended ? 'Play' : 'Pause';
    if (!dragging) timeline.value = String(Math.round(state.moment));
  }

  // While dragged the timeline only shows where it will go; let go, the replay jumps there.
  timeline.addEventListener('input', function () {
    dragging = true;
    show();
  });
  timeline.addEventListener('change', function () {
    dragging = false;
    send(JUMP, Number(timeline.value));
    timeline.blur();
  });

  Quellix.replayStarted = function (lengthMs) {
    state.length = lengthMs;
    timeline.max = String(Math.round(lengthMs));
    document.body.dataset.replay = 'playing';
    bar.hidden = false;
    show();
    drawInput();
  };
  Quellix.replayInput = function (buttons, list) {
    input.buttons = buttons;
    input.marks = list;
    drawInput();
  };
  window.addEventListener('resize', function () {
    if (!bar.hidden) drawInput();
  });
  Quellix.replayState = function (momentMs, lengthMs, speedName, paused, ended) {
    state.moment = momentMs;
    state.length = lengthMs;
    state.speed = speedName;
    state.paused = paused;
    state.ended = ended;
    document.body.dataset.replay = ended ? 'ended' : paused ? 'paused' : 'playing';
    document.body.dataset.replayMomentMs = String(Math.round(momentMs));
    show();
  };
  // Back into a replay that had ended: its sign goes.
  Quellix.replayGoingOn = function () {
    var sign = document.getElementById('replay-ended');
    if (sign) sign.hidden = true;
    document.body.dataset.state = 'running';
    document.body.dataset.replay = 'playing';
  };

  var keys = {
    Space: function () { send(PAUSE); },
    Pause: function () { send(PAUSE); },
    ArrowLeft: function (e) { send(SKIP, e.shiftKey ? -30000 : -5000); },
    ArrowRight: function (e) { send(SKIP, e.shiftKey ? 30000 : 5000); },
    Home: function () { send(JUMP, 0); },
    End: function () { send(JUMP, state.length); },
    KeyR: function () { if (state.ended) send(JUMP, 0); },
    KeyI: function () { toggleInput(); },
    NumpadAdd: function () { send(FASTER); },
    NumpadSubtract: function () { send(SLOWER); },
    NumpadDecimal: function () { send(STEP); },
  };
  var byKey = {
    '+': function () { send(FASTER); },
    '=': function () { send(FASTER); },
    '-': function () { send(SLOWER); },
    '.': function () { send(STEP); },
  };

  // Ahead of the page's own keys (page.js), and only while a replay plays: the game's keys are
  // held back from a replay anyway.
  window.addEventListener('keydown', function (e) {
    if (bar.hidden || e.ctrlKey || e.metaKey || e.altKey) return;
    if (e.target !== document.body && e.target !== window && e.target.id !== 'screen') return;
    var action = keys[e.code] || byKey[e.key];
    if (!action) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) action(e);
  }, true);
})();
