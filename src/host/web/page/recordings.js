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

  Quellix.recordingKept = function (path) {
    kept = path;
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
  stage.appendChild(openButton);

  document.addEventListener('dragover', function (e) {
    e.preventDefault();
  });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    if (e.dataTransfer && e.dataTransfer.files.length > 0) open(e.dataTransfer.files[0]);
  });
})();
