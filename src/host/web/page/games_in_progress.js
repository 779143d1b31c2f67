// Put into quellix.js before the program, after storage.js: the game being played, kept in the
// browser's storage as it goes, so that a tab closed in the middle, a browser that dies or a
// phone that drops the page loses at most the last second of it.
//
// The program writes its recording in the page's memory (src/host/web/recording_run.cpp) and
// says each time the recorder has flushed it whole; what was added since the last time goes to
// a database of its own here as one more piece, so a long game is never written twice. Each
// page's game is marked by an id of the page and a Web Lock the page holds for as long as it
// lives: a page that starts takes only games whose lock is free (their page is gone), puts each
// together at /cut-off/N.qrec with its start at /cut-off/N.start for the program to keep under
// its recording's name, and forgets its pieces once the program has kept it.
'use strict';

(function () {
  var databaseName = 'quellix-games-in-progress';
  var lockPrefix = 'quellix-game-';
  var cutOffFolder = '/cut-off';
  // As long as the storage is given for anything else (storage.js).
  var limitMs = 5000;
  // Without Web Locks there is no telling a closed tab's game from one another tab is still
  // playing. Taking a live tab's game would put a half game among the recordings and pull its
  // pieces from under the tab that plays it; so such a browser keeps no game in progress at all
  // and takes none, and its games are kept when they end, as before.
  var locks = navigator.locks && navigator.locks.request ? navigator.locks : null;
  var pageId = randomId();
  var database = null;
  // This page's game: { path, start, target, stored, queued, failed, over, chain }.
  var game = null;
  // The games this page took from closed tabs, by their number in /cut-off: { id, release }.
  var taken = {};
  // The program has started without waiting any longer for the games of closed tabs.
  var tooLate = false;
  var keptNames = [];

  function randomId() {
    if (self.crypto && crypto.randomUUID) return crypto.randomUUID();
    return Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
  }

  // Resolves with what promise does, or rejects once limitMs has passed without an answer: a
  // storage gone silent holds nothing up.
  function inTime(promise, what) {
    return new Promise(function (resolve, reject) {
      var timer = setTimeout(function () {
        reject(new Error("the browser's storage did not answer when asked " + what));
      }, limitMs);
      promise.then(
        function (value) {
          clearTimeout(timer);
          resolve(value);
        },
        function (error) {
          clearTimeout(timer);
          reject(error);
        }
      );
    });
  }

  function openDatabase() {
    if (database) return database;
    database = new Promise(function (resolve, reject) {
      var request = indexedDB.open(databaseName, 1);
      request.onupgradeneeded = function () {
        var db = request.result;
        db.createObjectStore('games', { keyPath: 'id' });
        db.createObjectStore('pieces', { keyPath: ['id', 'at'] });
      };
      request.onsuccess = function () {
        var db = request.result;
        // A newer page that changes the database's form gets it; this one stops keeping.
        db.onversionchange = function () {
          db.close();
        };
        resolve(db);
      };
      request.onerror = function (e) {
        if (e && e.preventDefault) e.preventDefault();
        reject(request.error || new Error('the storage could not be opened'));
      };
    });
    database.catch(function () {
      database = null;
    });
    return database;
  }

  // use(stores) in one transaction over both stores; resolves with what it returns once the
  // transaction is complete.
  function transact(mode, use) {
    return openDatabase().then(function (db) {
      return new Promise(function (resolve, reject) {
        var transaction = db.transaction(['games', 'pieces'], mode);
        var result = use({ games: transaction.objectStore('games'), pieces: transaction.objectStore('pieces') });
        transaction.oncomplete = function () {
          resolve(typeof result === 'function' ? result() : result);
        };
        transaction.onerror = function (e) {
          e.preventDefault();
          reject(transaction.error);
        };
        transaction.onabort = function () {
          reject(transaction.error || new Error('the storage refused'));
        };
      });
    });
  }

  function piecesOf(id) {
    return IDBKeyRange.bound([id, 0], [id, Infinity]);
  }

  // A game and its pieces, forgotten together, so that no game is left without its pieces.
  function forget(id) {
    return transact('readwrite', function (stores) {
      stores.games.delete(id);
      stores.pieces.delete(piecesOf(id));
    });
  }

  // Holds this page's lock for as long as the page lives; resolves once it is held.
  function holdOwnLock() {
    return new Promise(function (resolve, reject) {
      locks
        .request(lockPrefix + pageId, function () {
          resolve();
          return new Promise(function () {});
        })
        .catch(reject);
    });
  }

  // Resolves with what gives the lock of a game back, or null while its page still holds it.
  function takeLock(id) {
    return new Promise(function (resolve, reject) {
      locks
        .request(lockPrefix + id, { ifAvailable: true }, function (lock) {
          if (!lock) return resolve(null);
          return new Promise(function (release) {
            resolve(release);
          });
        })
        .catch(reject);
    });
  }

  function readRange(path, from, to) {
    var bytes = new Uint8Array(to - from);
    var stream = FS.open(path, 'r');
    try {
      FS.read(stream, bytes, 0, bytes.length, from);
    } finally {
      FS.close(stream);
    }
    return bytes;
  }

  // What was flushed since the last piece, as one more piece, with the game's size beside it in
  // the same transaction: whatever a later page finds is whole up to that size.
  function storePiece() {
    game.queued = false;
    if (game.failed || game.over || game.target <= game.stored) return null;
    var from = game.stored;
    var to = game.target;
    var piece = { id: pageId, at: from, bytes: readRange(game.path, from, to) };
    var record = { id: pageId, start: game.start, size: to };
    return transact('readwrite', function (stores) {
      stores.pieces.put(piece);
      stores.games.put(record);
    }).then(function () {
      game.stored = to;
    });
  }

  // One thing at a time for this page's game, in order; a failure stops the keeping (said
  // once), never the game.
  function inOrder(step) {
    game.chain = game.chain.then(step).catch(function (error) {
      if (!game.failed) console.warn('quellix: the game in progress is not kept as it goes: ' + error);
      game.failed = true;
    });
    return game.chain;
  }

  function watchingOrScripted() {
    return Module.watching || (window.Quellix && Quellix.setting && Quellix.setting('script'));
  }

  function usable() {
    try {
      return !!locks && !!window.indexedDB && !(window.Quellix && Quellix.storageUnusable);
    } catch (e) {
      return false;
    }
  }

  // The games of closed tabs, put together for the program, each under the lock of its page.
  async function takeClosedTabsGames() {
    var games = await transact('readonly', function (stores) {
      var request = stores.games.getAll();
      return function () {
        return request.result;
      };
    });
    var number = 0;
    for (var i = 0; i < games.length; ++i) {
      var release = await takeLock(games[i].id);
      if (!release) continue;
      if (tooLate) return release();
      try {
        // Read again under the lock: another page may have kept it since the look above.
        var found = await gameAndPieces(games[i].id);
        var bytes = found && together(found.game, found.pieces);
        if (tooLate) return release();
        if (!bytes) {
          // Nothing in it worth keeping (no piece from the start): it goes, not to be looked
          // at by every page to come.
          if (found) await forget(games[i].id);
          release();
          continue;
        }
        if (!FS.analyzePath(cutOffFolder).exists) FS.mkdir(cutOffFolder);
        ++number;
        FS.writeFile(cutOffFolder + '/' + number + '.qrec', bytes);
        FS.writeFile(cutOffFolder + '/' + number + '.start', found.game.start.join(' '));
        taken[number] = { id: games[i].id, release: release };
      } catch (error) {
        release();
        throw error;
      }
    }
  }

  function gameAndPieces(id) {
    return transact('readonly', function (stores) {
      var gameRequest = stores.games.get(id);
      var piecesRequest = stores.pieces.getAll(piecesOf(id));
      return function () {
        return gameRequest.result ? { game: gameRequest.result, pieces: piecesRequest.result } : null;
      };
    });
  }

  // The pieces in order from the start, as far as they follow on one from another: each ends
  // where the recorder had flushed everything whole, so a file cut after any of them replays.
  // null when there is nothing to keep.
  function together(record, pieces) {
    var parts = [];
    var size = 0;
    for (var i = 0; i < pieces.length && size < record.size; ++i) {
      var bytes = pieces[i].bytes;
      if (pieces[i].at !== size || !(bytes instanceof Uint8Array)) break;
      parts.push(bytes);
      size += bytes.length;
    }
    if (size === 0 || !Array.isArray(record.start) || record.start.length !== 6) return null;
    return Module.concatBytes(parts);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (watchingOrScripted() || !usable()) return;
    addRunDependency('games-in-progress');
    var done = false;
    var finish = function () {
      if (done) return;
      done = true;
      removeRunDependency('games-in-progress');
    };
    // The game starts without them rather than wait on a silent storage; whatever was taken
    // late goes back, and a later page keeps it.
    var timer = setTimeout(function () {
      tooLate = true;
      finish();
      Object.keys(taken).forEach(function (number) {
        ['.qrec', '.start'].forEach(function (ending) {
          try {
            FS.unlink(cutOffFolder + '/' + number + ending);
          } catch (e) {}
        });
        taken[number].release();
      });
      taken = {};
    }, limitMs);
    var taking;
    try {
      taking = takeClosedTabsGames();
    } catch (error) {
      taking = Promise.reject(error);
    }
    taking
      .catch(function (error) {
        console.warn('quellix: the games of closed tabs could not be looked for: ' + error);
      })
      .then(function () {
        clearTimeout(timer);
        finish();
      });
  });

  Object.assign(Module, {
    // The recording at path is of a game now (started at start: year, month, day, hour,
    // minute, second, local time): from here on it is kept as it goes.
    gameStarted: function (path, start) {
      if (game || !usable()) return;
      game = { path: path, start: start, target: 0, stored: 0, queued: false, failed: false, over: false };
      game.chain = holdOwnLock();
      inOrder(function () {});
    },
    // The recorder has flushed the file whole: noted here, stored once the program has given
    // the page its turn.
    gameFlushed: function () {
      if (!game || game.failed || game.over) return;
      try {
        game.target = FS.stat(game.path).size;
      } catch (e) {
        return;
      }
      if (game.queued) return;
      game.queued = true;
      inOrder(storePiece);
    },
    // The game ended and its recording is kept: its pieces are forgotten. With keptWhole
    // false (the storage failed on the way) they stay, for a later page to keep what there is.
    gameKept: function (keptWhole) {
      if (!game) return Promise.resolve();
      game.over = true;
      // Forgotten even when a piece failed on the way (the storage full, say): the game is
      // kept whole, and what pieces there are would only come back as a part of it.
      if (!keptWhole) return Promise.resolve();
      return inTime(
        inOrder(function () {
          return forget(pageId);
        }),
        'to forget a game kept'
      ).catch(function (error) {
        console.warn('quellix: ' + error);
      });
    },
    // The program kept the closed tab's game number under name (empty: it was not worth
    // keeping, or could not be read); with forgetIt its pieces are forgotten (not when the
    // storage failed on the way: a later page tries again). Its lock is given back.
    cutOffKept: function (number, name, forgetIt) {
      var entry = taken[number];
      if (!entry) return Promise.resolve();
      delete taken[number];
      if (name) keptNames.push(name);
      if (name) {
        var notice = document.getElementById('notice');
        if (notice) {
          notice.textContent =
            keptNames.length === 1
              ? 'A game that was cut off when its tab closed was kept: ' + keptNames[0]
              : 'Games that were cut off when their tabs closed were kept: ' + keptNames.join(', ');
          notice.hidden = false;
        }
      }
      var forgetting = forgetIt ? inTime(forget(entry.id), 'to forget a game kept') : Promise.resolve();
      return forgetting
        .catch(function (error) {
          console.warn('quellix: ' + error);
        })
        .then(function () {
          entry.release();
        });
    },
    // For the tests: this page's id, and the games in progress the storage holds, with how
    // much of each it has ({ id, size }).
    gameInProgressId: pageId,
    gamesInProgress: function () {
      return transact('readonly', function (stores) {
        var request = stores.games.getAll();
        return function () {
          return request.result.map(function (record) {
            return { id: record.id, size: record.size };
          });
        };
      });
    },
  });
})();
