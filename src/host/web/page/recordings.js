// The page's recordings as the player meets them: after a game, "Download recording" and "Copy
// link to this game"; "Open recording" (or a file dropped on the page) to watch one; the sign
// at a replay's end. The program keeps the recordings (src/host/web/recording_run.cpp); this
// only offers them. Loaded after page.js, whose Quellix object it adds to.
'use strict';

(function () {
  var stage = document.getElementById('stage');
  var endPanel = document.getElementById('end');
  var notice = document.getElementById('notice');
  var kept = null;

  function button(label, id, action) {
    var b = document.createElement('button');
    b.type = 'button';
    b.id = id;
    b.textContent = label;
    b.addEventListener('click', action);
    return b;
  }

  function say(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  function fileName(path) {
    return path.slice(path.lastIndexOf('/') + 1);
  }

  function download(path) {
    var blob = new Blob([Module.FS.readFile(path)], { type: 'application/octet-stream' });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = fileName(path);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
    }, 60000);
  }

  // The link goes to the clipboard and stays in a field for the player to copy by hand, where
  // the browser keeps the clipboard to itself.
  function copyLink(path) {
    var link = QuellixLinks.linkFor(Module.FS.readFile(path));
    Quellix.lastLink = link;
    if (link.length > QuellixLinks.limit) {
      say('This game is too long to travel in a link (' + link.length + ' characters, where a ' +
          'link carries about ' + QuellixLinks.limit + '): download its recording and send the file.');
      return;
    }
    var field = document.getElementById('game-link') || document.createElement('input');
    field.id = 'game-link';
    field.readOnly = true;
    field.value = link;
    field.setAttribute('aria-label', 'The link to this game');
    endPanel.appendChild(field);
    var copied = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject();
    copied.then(
      function () {
        say('The link to this game is copied.');
      },
      function () {
        field.select();
        say('The link to this game is in the field below the buttons: copy it from there.');
      }
    );
  }

  var keptName = '';
  // name: what the player typed for the hi-score table, when the game entered it.
  Quellix.recordingKept = function (path, name) {
    kept = path;
    keptName = name || '';
    Quellix.keptRecording = path;
  };

  var showEnd = Quellix.showEnd;
  Quellix.showEnd = function (status) {
    showEnd.call(Quellix, status);
    if (!kept) return;
    var path = kept;
    endPanel.appendChild(button('Download recording', 'download-recording', function () {
      download(path);
    }));
    endPanel.appendChild(button('Copy link to this game', 'copy-link', function () {
      copyLink(path);
    }));
    // The world table, where the page has a server for it, is offered the game as it was kept.
    if (window.QuellixWorldTable && QuellixWorldTable.server)
      QuellixWorldTable.gameOver({ recording: Module.FS.readFile(path), name: keptName });
  };

  // The replay stays on its last screen under this sign.
  var endedSign = document.createElement('div');
  endedSign.id = 'replay-ended';
  endedSign.className = 'sign';
  endedSign.hidden = true;
  endedSign.setAttribute('role', 'status');
  stage.appendChild(endedSign);

  Quellix.replayEnded = function (status, message) {
    document.body.dataset.state = 'replay-ended';
    document.body.dataset.status = String(status);
    endedSign.textContent = 'Replay ended';
    var small = document.createElement('small');
    small.textContent = message || '';
    endedSign.appendChild(small);
    var again = button('Watch again', 'watch-again', function () {
      location.reload();
    });
    var play = button('Play the game', 'play-game', function () {
      location.href = location.pathname;
    });
    var buttons = document.createElement('small');
    buttons.appendChild(again);
    buttons.appendChild(play);
    endedSign.appendChild(buttons);
    endedSign.hidden = false;
  };

  // A file to watch goes to this tab's session storage and the page starts again on it: the
  // program that runs now is a game, and a replay starts on a fresh machine.
  function open(file) {
    if (!file) return;
    file.arrayBuffer().then(function (buffer) {
      try {
        sessionStorage.setItem('quellix-open', QuellixLinks.encode(new Uint8Array(buffer)));
      } catch (error) {
        say('This file is too large for the page to open (' + file.size + ' bytes).');
        return;
      }
      location.href = location.pathname + '?open=file';
    });
  }

  var picker = document.createElement('input');
  picker.type = 'file';
  picker.accept = '.qrec';
  picker.hidden = true;
  picker.id = 'recording-file';
  picker.addEventListener('change', function () {
    open(picker.files[0]);
  });
  stage.appendChild(picker);
  var openButton = button('Open recording', 'open-recording', function () {
    picker.click();
  });
  openButton.title = 'Watch a recording (or drop one on the page)';
  // Outside the picture, in the bar for the page's panels (the game's own buttons fill theirs on
  // a small screen); the layout makes room for it.
  var side = document.getElementById('side');
  if (side) side.insertBefore(openButton, side.firstChild);
  else stage.appendChild(openButton);
  window.dispatchEvent(new Event('resize'));

  document.addEventListener('dragover', function (e) {
    e.preventDefault();
  });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    if (e.dataTransfer && e.dataTransfer.files.length > 0) open(e.dataTransfer.files[0]);
  });
})();

// The hi-score table beside the picture, with a Watch button on each entry whose game is still
// kept (recordings/hiscores/, named "<game>_<score>_<name in hex>.qrec" by the program).
// A replay has no player's folder, and no table to show.
(function () {
  var panel = document.createElement('details');
  panel.id = 'hiscores';
  var summary = document.createElement('summary');
  summary.textContent = 'Hi-scores';
  panel.appendChild(summary);
  var list = document.createElement('ol');
  panel.appendChild(list);
  panel.hidden = true;
  // Beside or below the picture with the page's other panels, never over it.
  (document.getElementById('side') || document.getElementById('stage')).appendChild(panel);

  function read(path) {
    try {
      return new TextDecoder('latin1').decode(Module.FS.readFile(path));
    } catch (error) {
      return null;
    }
  }

  function fromHex(hex) {
    var text = '';
    for (var i = 0; i + 1 < hex.length; i += 2) text += String.fromCharCode(parseInt(hex.substr(i, 2), 16));
    return text;
  }

  // The kept games by entry ("name;score"), newest first: of entries alike, the newest are the
  // ones still in the table (the game puts a new equal score above the old).
  function keptGames() {
    var byEntry = {};
    var names = [];
    try {
      names = Module.FS.readdir('/game/recordings/hiscores');
    } catch (error) {
      return byEntry;
    }
    names.sort().reverse().forEach(function (file) {
      var m = /^(.+)_(\d+)_((?:[0-9A-F]{2})*)\.qrec$/.exec(file);
      if (!m) return;
      var entry = fromHex(m[3]) + ';' + m[2];
      (byEntry[entry] = byEntry[entry] || []).push(file);
    });
    return byEntry;
  }

  function refresh() {
    var table = read('/game/SCORE.DAT');
    if (table === null) return;
    var games = keptGames();
    list.textContent = '';
    table.split('\r\n').slice(1).forEach(function (row) {
      var m = /^(.*);(\d+);@?$/.exec(row);
      if (!m) return;
      var item = document.createElement('li');
      item.textContent = m[1] + ' ' + m[2] + ' ';
      var kept = games[m[1] + ';' + m[2]];
      if (kept && kept.length > 0) {
        var file = kept.shift();
        var watch = document.createElement('button');
        watch.type = 'button';
        watch.textContent = 'Watch';
        watch.dataset.recording = file;
        watch.setAttribute('aria-label', 'Watch the game of ' + m[1] + ', ' + m[2]);
        watch.addEventListener('click', function () {
          location.href = location.pathname + '?watch=' + encodeURIComponent(file);
        });
        item.appendChild(watch);
      }
      list.appendChild(item);
    });
    panel.hidden = false;
  }

  // Whenever a file of the player's folder has gone to the storage (a game saved, a recording
  // kept), the table and its kept games are shown as they now are.
  document.addEventListener('quellix:stored', refresh);
  Quellix.refreshHiscores = refresh;
})();
