// Put into quellix.js before the program: the player's folder in the browser's storage. The
// folder (/game) is an IndexedDB database that every tab of the page copies when it loads; the
// tabs take turns at saving (a lock the browser holds across tabs and windows), and each reads
// the stored file again when its turn comes, so that two tabs saving one after the other each
// add their entry, as two desktop games do on one file. The storage answers in its own time:
// the game waits a few seconds for it, then goes on without it rather than freeze.
(function () {
  var folder = '/game';
  var lockName = 'quellix-hiscores';
  var storageLimitMs = 5000;
  // Another tab's save is over within the storage's limit, twice over (its read and its write);
  // a tab that still holds the turn after that is stuck, and this one saves without it.
  var turnLimitMs = 2 * storageLimitMs + 2000;
  var silent = false;
  // Why the page cannot use the storage at all (null: it can).
  var unusable = null;
  var storeWaiters = [];
  var giveBackTurn = null;
  var notice = document.getElementById('notice');

  function silence(what) {
    return new Error(
      "the browser's storage did not answer " + what + ' within ' + storageLimitMs / 1000 + ' seconds'
    );
  }

  function say(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  // answer(error) once: with the storage's answer, or with a failure when it stays silent.
  function answerOrTimeout(answer, what) {
    var answered = false;
    var finish = function (error) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      answer(error);
    };
    var timer = setTimeout(function () {
      silent = true;
      finish(silence(what));
    }, storageLimitMs);
    return finish;
  }

  // A browser that keeps nothing for the page (storage blocked, some private windows) either
  // has no IndexedDB or throws at the mere look at it.
  function whyUnusable() {
    try {
      if (!window.indexedDB) return 'this browser keeps no storage for the page';
      return null;
    } catch (e) {
      return 'this browser does not let the page keep anything (' + (e.name || e) + ')';
    }
  }

  // One file between the folder and the database, in IDBFS's own form, so that the folder's
  // reads at the next load see it as any other stored file. then(error) follows.
  function withStore(mode, then, use) {
    IDBFS.getDB(folder, function (error, db) {
      if (error || !db) return then(error || new Error('the storage could not be opened'));
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], mode);
      } catch (e) {
        return then(e);
      }
      var failed = false;
      var fail = function (e) {
        if (failed) return;
        failed = true;
        then(e || new Error('the storage refused'));
      };
      transaction.onerror = function (e) {
        e.preventDefault();
        fail(transaction.error);
      };
      transaction.onabort = function () {
        fail(transaction.error);
      };
      transaction.oncomplete = function () {
        if (!failed) then(null);
      };
      use(transaction.objectStore(IDBFS.DB_STORE_NAME), fail);
    });
  }

  function readStored(path, then) {
    withStore('readonly', then, function (store, fail) {
      IDBFS.loadRemoteEntry(store, path, function (error, entry) {
        if (error) return fail(error);
        if (!entry) return;  // never stored: the folder's copy is all there is
        var local = null;
        try {
          local = FS.stat(path).mtime;
        } catch (e) {}
        if (local && local.getTime() === entry.timestamp.getTime()) return;
        IDBFS.storeLocalEntry(path, entry, function (e) {
          if (e) fail(e);
        });
      });
    });
  }

  // Writes nothing when the storage has the file as it is already (the same time stamp).
  function writeStored(path, then) {
    withStore('readwrite', then, function (store, fail) {
      IDBFS.loadRemoteEntry(store, path, function (error, stored) {
        if (error) return fail(error);
        IDBFS.loadLocalEntry(path, function (error, entry) {
          if (error) return fail(error);
          if (stored && stored.timestamp.getTime() === entry.timestamp.getTime()) return;
          IDBFS.storeRemoteEntry(store, path, entry, function (e) {
            if (e) fail(e);
          });
        });
      });
    });
  }

  // Takes a file the folder no longer has out of the storage too.
  function forgetStored(path, then) {
    withStore('readwrite', then, function (store, fail) {
      IDBFS.removeRemoteEntry(store, path, function (error) {
        if (error) fail(error);
      });
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // A scripted run plays in a folder of its own and keeps nothing; so does a recording being
    // watched (replay_files.js), and the player's folder stays unmounted, out of its reach.
    if (Quellix.setting('script') || Module.watching) return;
    FS.mkdir(folder);
    var why = whyUnusable();
    if (why) return keepNothing(why);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('storage');
    // Without the storage the game still plays (after a few seconds when the storage never
    // answers); its hi-scores just will not last.
    var answer = Quellix.loadStarted(function () {
      removeRunDependency('storage');
    });
    IDBFS.getDB(folder, function (error, db) {
      if (!error && db) return FS.syncfs(true, answer);
      // A storage that refuses to open at all (blocked, a private window) will not keep a
      // save either: the game plays from the first table, and the page says so once.
      var name = error && (error.name || error.message);
      keepNothing('this browser does not let the page keep anything' + (name ? ' (' + name + ')' : ''));
      answer(null);
    });
  });

  function keepNothing(why) {
    unusable = why;
    Quellix.storageUnusable = why;
    say('The scores will not be kept: ' + why + '. The game plays all the same.');
  }

  Object.assign(Quellix, {
    storageLimitMs: storageLimitMs,
    // Why the page keeps nothing in this browser; null while it can.
    storageUnusable: null,
    storing: false,
    storeError: null,
    // How many reads or writes of the storage have failed: a keep that raised it did not reach
    // the storage whole.
    storeFailures: 0,
    // How many stores of a file of the game folder have ended (written, found unchanged, or failed).
    stores: 0,
    // The game folder is being read from the storage before the game starts: returns what to
    // call with the storage's answer, and calls it itself with a failure when none comes in
    // time; then() follows either way, once.
    loadStarted: function (then) {
      return answerOrTimeout(function (error) {
        if (error) Quellix.storeFailed(error, true);
        then();
      }, 'when asked for the stored hi-scores');
    },
    // A write of a file of the game folder starts: the same, for the write; null when the
    // storage cannot be used or has already let a request go unanswered, and nothing is to be
    // sent or waited for.
    storeStarted: function () {
      if (silent || unusable) return null;
      this.storing = true;
      return answerOrTimeout(function (error) {
        if (error) Quellix.storeFailed(error, false);
        Quellix.stored();
      }, 'when asked to keep the hi-scores');
    },
    stored: function () {
      this.storing = false;
      ++this.stores;
      storeWaiters.splice(0).forEach(function (resolve) {
        resolve();
      });
      // For the page's panels that show what the folder holds (recordings.js).
      document.dispatchEvent(new Event('quellix:stored'));
    },
    // Resolves once the game folder is in the storage (at once when no write is under way).
    afterStore: function () {
      if (!this.storing) return Promise.resolve();
      return new Promise(function (resolve) {
        storeWaiters.push(resolve);
      });
    },
    // reading: the stored table could not be read at the start (rather than a save kept).
    storeFailed: function (error, reading) {
      ++this.storeFailures;
      this.storeError = String(error && error.message ? error.message : error);
      console.error('quellix: the browser storage failed: ' + this.storeError);
      say(
        reading
          ? 'The hi-scores kept in this browser could not be read (' + this.storeError +
              '): the game starts from the first table, and may not keep its own.'
          : 'The hi-score could not be stored (' + this.storeError +
              '): it will be gone when the page is closed.'
      );
    },

    // Resolves once this tab has the saving turn (or gave up waiting for a stuck one) and the
    // file at path is as the storage has it. Browsers without the Web Locks API (an address
    // that is not https) save without turns, but still from the stored file as it is now.
    takeStorageTurn: function (path) {
      if (silent || unusable) return Promise.resolve();
      return new Promise(function (resolve) {
        var read = function () {
          readStored(
            path,
            answerOrTimeout(function (error) {
              // A read that failed leaves this tab's copy, which still has the player's own
              // entry put in; a storage gone silent keeps nothing, and is said.
              if (error && silent) Quellix.storeFailed(error, false);
              else if (error) console.warn('quellix: the stored hi-scores could not be read again: ' + error);
              resolve();
            }, 'when asked for the stored hi-scores')
          );
        };
        if (!navigator.locks || !navigator.locks.request) return read();
        var giveUp = new AbortController();
        var timer = setTimeout(function () {
          giveUp.abort();
        }, turnLimitMs);
        navigator.locks
          .request(lockName, { signal: giveUp.signal }, function () {
            clearTimeout(timer);
            return new Promise(function (release) {
              giveBackTurn = release;
              read();
            });
          })
          .catch(function (error) {
            clearTimeout(timer);
            console.warn('quellix: saving without waiting for the other tabs: ' + error);
            read();
          });
      });
    },
    // Resolves once the file at path is in the storage, or the storage has failed or stayed
    // silent too long (said on the page).
    storeFile: function (path) {
      var self = this;
      return new Promise(function (resolve) {
        var answer = self.storeStarted();
        if (!answer) return resolve();
        storeWaiters.push(resolve);
        writeStored(path, answer);
      });
    },
    // The same for a file taken out of the folder: the storage forgets it. Only the files a
    // tab changed are written or forgotten, never the folder as a whole, so that what another
    // tab stored since this one loaded stays.
    forgetFile: function (path) {
      var self = this;
      return new Promise(function (resolve) {
        var answer = self.storeStarted();
        if (!answer) return resolve();
        storeWaiters.push(resolve);
        forgetStored(path, answer);
      });
    },
    endStorageTurn: function () {
      var release = giveBackTurn;
      giveBackTurn = null;
      if (release) release();
    },
  });
})();
