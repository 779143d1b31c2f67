// The world table beside the game: the best games a quellix-scores server has verified by
// playing them again, each with a Watch link, and after a game the player's way to send it
// there. The server's address comes from ?scores=URL, or else from the page's build
// (world_table_config.js, the CMake setting QUELLIX_SCORES_URL); with neither, nothing of this
// shows.
//
// The page hands over a finished game's recording with QuellixWorldTable.gameOver({ recording,
// name }) (recording: the .qrec bytes as a Uint8Array, ArrayBuffer or Blob; name: what the
// player typed in the game's name entry, or nothing), or the same as the detail of a
// 'quellix:game-recorded' event on the document.
'use strict';

(function () {
  var settings = new URLSearchParams(location.search);
  var fromAddress = settings.get('scores') || '';
  var built = (window.QuellixConfig && window.QuellixConfig.scoresUrl) || '';
  var server = (fromAddress || built).replace(/\/+$/, '');
  // How many entries the panel shows.
  var shown = 10;
  // The name a player sent last from this browser, for the next game with no name of its own.
  var nameKey = 'quellix-world-table-name';
  // The longest name the game's own name entry takes.
  var longestName = 14;

  var offered = null;
  var panel = null;
  var list = null;
  var listStatus = null;
  var form = null;
  var nameField = null;
  var submitButton = null;
  var answer = null;
  var toggle = null;

  function element(tag, attributes, text) {
    var e = document.createElement(tag);
    for (var name in attributes) e.setAttribute(name, attributes[name]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // The game's page playing an entry's recording, with the same table beside it.
  function watchAddress(id) {
    var query = new URLSearchParams();
    query.set('replay', server + '/api/games/' + encodeURIComponent(id) + '.qrec');
    if (fromAddress) query.set('scores', fromAddress);
    return location.pathname + '?' + query.toString();
  }

  function readError(response) {
    return response
      .json()
      .then(function (body) {
        return body && body.error ? body.error : response.status + ' ' + response.statusText;
      })
      .catch(function () {
        return response.status + ' ' + response.statusText;
      });
  }

  function showTable(entries) {
    list.textContent = '';
    entries.forEach(function (entry) {
      var row = element('li', { 'data-id': String(entry.id) });
      row.appendChild(element('span', { class: 'rank' }, String(entry.rank)));
      // textContent only: a name is whatever the server was sent.
      row.appendChild(element('span', { class: 'name' }, String(entry.name)));
      row.appendChild(element('span', { class: 'score' }, String(entry.score)));
      var watch = element(
        'a',
        {
          class: 'watch',
          href: watchAddress(entry.id),
          // A game under way in this tab stays where it is (paused while the replay plays).
          target: '_blank',
          rel: 'noopener',
          title: 'Watch ' + entry.name + "'s game (level " + entry.level + ')',
        },
        'Watch'
      );
      row.appendChild(watch);
      list.appendChild(row);
    });
    listStatus.textContent = entries.length ? '' : 'No games yet.';
    panel.dataset.state = 'shown';
  }

  function refresh() {
    listStatus.textContent = 'Loading…';
    return fetch(server + '/api/table?limit=' + shown + '&offset=0', { cache: 'no-store' })
      .then(function (response) {
        if (!response.ok) {
          return readError(response).then(function (why) {
            throw new Error(why);
          });
        }
        return response.json();
      })
      .then(showTable)
      .catch(function (error) {
        listStatus.textContent = 'The world table could not be read: ' + error.message;
        panel.dataset.state = 'unread';
      });
  }

  function asBlob(recording) {
    if (recording instanceof Blob) return recording;
    return new Blob([recording], { type: 'application/octet-stream' });
  }

  function submit(e) {
    e.preventDefault();
    if (!offered) return;
    var name = nameField.value.trim();
    if (name.length < 1 || name.length > longestName) {
      answer.textContent = 'A name of 1 to ' + longestName + ' characters, please.';
      nameField.focus();
      return;
    }
    submitButton.disabled = true;
    answer.textContent = 'Sending… the server plays the game again to check it.';
    fetch(server + '/api/games?name=' + encodeURIComponent(name), {
      method: 'POST',
      headers: { 'Content-Type': 'application/octet-stream' },
      body: asBlob(offered.recording),
    })
      .then(function (response) {
        if (!response.ok) {
          return readError(response).then(function (why) {
            answer.textContent = 'Not entered: ' + why;
            submitButton.disabled = false;
          });
        }
        return response.json().then(function (entry) {
          try {
            localStorage.setItem(nameKey, name);
          } catch (ignored) {
            // A browser that keeps nothing asks for the name again next time; no more.
          }
          offered = null;
          form.dataset.rank = String(entry.rank);
          answer.textContent =
            'Entered at rank ' + entry.rank + ' with ' + entry.score + ' points, as the server played it.';
          return refresh();
        });
      })
      .catch(function (error) {
        answer.textContent = 'The world table could not be reached: ' + error.message;
        submitButton.disabled = false;
      });
  }

  function rememberedName() {
    try {
      return localStorage.getItem(nameKey) || '';
    } catch (ignored) {
      return '';
    }
  }

  // A finished game to offer: the form, its name field filled.
  function gameOver(game) {
    if (!panel || !game || !game.recording) return;
    offered = game;
    nameField.value = (game.name || rememberedName()).slice(0, longestName);
    delete form.dataset.rank;
    answer.textContent = '';
    submitButton.disabled = false;
    form.hidden = false;
    panel.classList.add('open');
    toggle.setAttribute('aria-expanded', 'true');
  }

  function build() {
    // In the page's bar for panels beside the picture where it has one; else a column of its own.
    var side = document.getElementById('side');
    panel = element(side ? 'section' : 'aside', { id: 'world-table', 'aria-label': 'The world table' });
    toggle = element('button', { type: 'button', class: 'toggle', 'aria-expanded': 'false' }, 'World table');
    toggle.addEventListener('click', function () {
      var open = panel.classList.toggle('open');
      toggle.setAttribute('aria-expanded', open ? 'true' : 'false');
    });
    panel.appendChild(toggle);
    var body = element('div', { class: 'body' });
    body.appendChild(element('h2', {}, 'World table'));
    body.appendChild(element('p', { class: 'about' }, 'Every score here was checked by playing the game again.'));

    form = element('form', { class: 'submit', hidden: '' });
    form.appendChild(element('h3', {}, 'Submit to the world table'));
    var label = element('label', {}, 'Name ');
    nameField = element('input', {
      name: 'name',
      maxlength: String(longestName),
      autocomplete: 'nickname',
      spellcheck: 'false',
    });
    label.appendChild(nameField);
    form.appendChild(label);
    submitButton = element('button', { type: 'submit' }, 'Submit');
    form.appendChild(submitButton);
    answer = element('p', { class: 'answer', role: 'status', 'aria-live': 'polite' });
    form.appendChild(answer);
    form.addEventListener('submit', submit);
    body.appendChild(form);

    list = element('ol', { class: 'entries' });
    body.appendChild(list);
    listStatus = element('p', { class: 'list-status', role: 'status' });
    body.appendChild(listStatus);
    panel.appendChild(body);
    if (side) {
      side.appendChild(panel);
    } else {
      document.body.appendChild(panel);
      document.body.classList.add('with-world-table');
    }
    // The picture fits itself into what the panel leaves of the window.
    window.dispatchEvent(new Event('resize'));
  }

  window.QuellixWorldTable = {
    server: server,
    gameOver: gameOver,
    refresh: function () {
      return panel ? refresh() : Promise.resolve();
    },
  };

  document.addEventListener('quellix:game-recorded', function (e) {
    gameOver(e.detail);
  });

  // A scripted run is the tests' and shows the game alone.
  if (!server || settings.has('script')) return;
  build();
  refresh();
})();
