// While the page fetches the game, a sign with how far it has come instead of a black page; a
// file that cannot be had is one sentence a player understands, with a Reload button. The
// program and its data are fetched here (so that the progress counts their bytes, and a
// failure names the file and why), then started when page.js asks. Here too the page's
// service worker (sw.js) is registered, which keeps the files for a visit with no network.
'use strict';

(function () {
  // The files the sign counts, as emscripten's code asks for them.
  var wasmFile = 'quellix.wasm';
  var dataFile = 'quellix.data';
  var programFile = 'quellix.js';

  var sign = document.createElement('div');
  sign.id = 'loading';
  sign.setAttribute('role', 'status');
  var words = document.createElement('span');
  words.textContent = 'Loading the game';
  var bar = document.createElement('progress');
  bar.max = 1;
  bar.setAttribute('aria-label', 'Loaded');
  var amount = document.createElement('small');
  sign.appendChild(words);
  sign.appendChild(bar);
  sign.appendChild(amount);
  (document.getElementById('stage') || document.body).appendChild(sign);
  document.body.dataset.state = 'loading';

  // Per file: bytes so far, and the size when the server said it (a compressed answer's length
  // is not the length of what it unpacks to, so it says nothing of the whole).
  var progress = {};
  function show() {
    var loaded = 0;
    var total = 0;
    var known = true;
    Object.keys(progress).forEach(function (name) {
      loaded += progress[name].loaded;
      if (progress[name].total) total += progress[name].total;
      else known = false;
    });
    if (known && total > 0) {
      bar.value = Math.min(1, loaded / total);
      amount.textContent = Math.floor(bar.value * 100) + ' %';
    } else {
      bar.removeAttribute('value');
      amount.textContent = Math.round(loaded / 1024) + ' KB';
    }
  }

  // Why a file could not be had, as a player reads it.
  function Missing(file, why) {
    this.file = file;
    this.why = why;
  }
  function sentence(missing) {
    return 'The game could not be loaded: ' + missing.file + ' ' + missing.why + '. Reload to try again.';
  }
  function why(response) {
    if (response.status === 404 || response.status === 410) return 'was not found';
    return 'could not be fetched (the server answered ' + response.status +
      (response.statusText ? ' ' + response.statusText : '') + ')';
  }
  var offline = 'could not be fetched (the network may be down)';

  // Which build each file came from, as the service worker says (none: from the network).
  var builds = {};

  function fetchCounted(file) {
    progress[file] = { loaded: 0, total: 0 };
    return fetch(file)
      .catch(function () {
        throw new Missing(file, offline);
      })
      .then(function (response) {
        if (!response.ok) throw new Missing(file, why(response));
        builds[file] = response.headers.get('X-Quellix-Build');
        var encoded = response.headers.get('Content-Encoding');
        var length = Number(response.headers.get('Content-Length'));
        if (!encoded && length > 0) progress[file].total = length;
        show();
        if (!response.body || !response.body.getReader) return response.arrayBuffer();
        var reader = response.body.getReader();
        var parts = [];
        var read = function () {
          return reader.read().then(function (part) {
            if (part.done) return;
            parts.push(part.value);
            progress[file].loaded += part.value.length;
            show();
            return read();
          });
        };
        return read()
          .catch(function () {
            throw new Missing(file, 'could not be fetched whole (the connection broke off)');
          })
          .then(function () {
            var bytes = new Uint8Array(progress[file].loaded);
            var at = 0;
            parts.forEach(function (part) {
              bytes.set(part, at);
              at += part.length;
            });
            return bytes.buffer;
          });
      });
  }

  // All three at once, as soon as the page is parsed.
  var files = Promise.all([fetchCounted(programFile), fetchCounted(wasmFile), fetchCounted(dataFile)]);
  // Nobody waits for them yet: a failure is said once page.js asks for the program.
  files.catch(function () {});

  function fail(missing) {
    if (!(missing instanceof Missing)) {
      console.error('quellix: loading failed: ', missing);
      missing = new Missing(programFile, 'could not be started');
    }
    sign.hidden = true;
    Quellix.showFailure(sentence(missing), true);
  }

  // The service worker: registered on every visit (the browser looks for a new build each
  // time). A new build's worker waits until it has every file, then is told to take over; a
  // page still loading starts again under it, one already playing goes on, and the next load
  // is the new build's.
  var started = false;
  var workers = navigator.serviceWorker;
  var servedBy = workers ? workers.controller : null;
  // The build the page itself (index.html and its scripts) came from.
  var pageBuild = new Promise(function (resolve) {
    if (!servedBy) return resolve(null);
    var channel = new MessageChannel();
    channel.port1.onmessage = function (e) {
      resolve(e.data);
    };
    servedBy.postMessage('build?', [channel.port2]);
    setTimeout(function () {
      resolve(undefined);
    }, 2000);
  });
  // A page that starts again keeps from doing so over and over (a worker that never answers).
  // Where the browser keeps nothing for the page, not even for the tab, the page goes on as it
  // is rather than risk starting again for ever.
  function reloadOnce() {
    var key = 'quellix-reloaded';
    try {
      var last = Number(sessionStorage.getItem(key) || 0);
      if (Date.now() - last < 10000) return false;
      sessionStorage.setItem(key, String(Date.now()));
    } catch (e) {
      return false;
    }
    location.reload();
    return true;
  }
  if (workers && location.protocol !== 'file:') {
    workers.addEventListener('controllerchange', function () {
      if (servedBy && !started) reloadOnce();
    });
  }
  // Only once the game's files are in: a first visit over a slow line would otherwise fetch
  // them twice at once, for the page and for the worker.
  function keepForOffline() {
    if (!workers || location.protocol === 'file:') return;
    var takeOver = function (worker) {
      if (worker.state === 'installed') worker.postMessage('take over');
      else
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed') worker.postMessage('take over');
        });
    };
    workers
      .register('sw.js')
      .then(function (registration) {
        if (registration.waiting) takeOver(registration.waiting);
        if (registration.installing && servedBy) takeOver(registration.installing);
        registration.addEventListener('updatefound', function () {
          if (registration.installing && servedBy) takeOver(registration.installing);
        });
        // The browser may go a day without looking for a new worker: look now, in the
        // background (with no network this fails, and the kept build plays). Asked in the same
        // turn as the registration's answer, Chromium was seen not to look.
        if (servedBy)
          setTimeout(function () {
            registration.update().catch(function () {});
          }, 0);
      })
      .catch(function (error) {
        // Without the worker the page plays as well; it just needs the network every time.
        console.warn('quellix: the page will not be kept for offline play: ' + error);
      });
  }

  window.QuellixLoading = {
    // The sentence for a program that failed while it started (emscripten's words go to the
    // console, not to the player).
    startFailed: function (what) {
      console.error('quellix: the program could not start: ' + what);
      fail(new Missing(wasmFile, 'could not be started by this browser'));
    },
    // The build the program came from (null: from the network, not the service worker).
    build: null,
    // Starts quellix.js with the program and its data once all are here, and all of one build.
    run: function (Module) {
      Promise.all([files, pageBuild])
        .then(function (all) {
          var loaded = all[0];
          var build = builds[programFile];
          if (build !== builds[wasmFile] || build !== builds[dataFile] || build !== all[1]) {
            // A new build took over while this page loaded: start again, all of it new.
            if (reloadOnce()) return;
          }
          QuellixLoading.build = build;
          Module.wasmBinary = loaded[1];
          Module.getPreloadedPackage = function (name) {
            return name.slice(-dataFile.length) === dataFile ? loaded[2] : null;
          };
          words.textContent = 'Starting the game';
          started = true;
          var program = document.createElement('script');
          program.src = URL.createObjectURL(new Blob([loaded[0]], { type: 'text/javascript' }));
          document.body.appendChild(program);
          keepForOffline();
        })
        .catch(fail);
      // Emscripten says '' once the program runs: the sign goes.
      Module.setStatus = function (text) {
        if (text === '') sign.hidden = true;
      };
    },
  };
})();
