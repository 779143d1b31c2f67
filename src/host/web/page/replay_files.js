// Put into quellix.js before the program, beside files.js: a recording the page is to play
// instead of a game, from the link itself (#r=), an address (?replay=URL), a file the player
// dropped or picked (?open=file, the file waiting in this tab's session storage), or one of the
// player's hi-score games (?watch=NAME, read from the browser's storage without mounting it).
// It goes to /replay.qrec, where the program finds it; the player's folder is not mounted then,
// so nothing a recording does reaches the stored hi-scores.
//
// The program's zlib stores and never compresses (src/host/web/zlib): the browser's deflate
// unpacks each recording on its way in and packs each one the program keeps.
'use strict';

(function () {
  var settings = new URLSearchParams(location.search);
  var hash = new URLSearchParams(location.hash.slice(1));
  // More than any game could record in a day; a file that unpacks to more is not unpacked.
  var unpackLimit = 64 * 1024 * 1024;

  function concat(parts) {
    var size = parts.reduce(function (n, part) {
      return n + part.length;
    }, 0);
    var all = new Uint8Array(size);
    var at = 0;
    parts.forEach(function (part) {
      all.set(part, at);
      at += part.length;
    });
    return all;
  }

  // The game in progress (games_in_progress.js, put in after this file) joins its pieces so too.
  Module.concatBytes = concat;

  // The header's length (docs/replay.md), or 0 when bytes are no recording's.
  function headerLength(bytes) {
    var magic = 'QUELLIXR';
    if (bytes.length < 49) return 0;
    for (var i = 0; i < magic.length; ++i) if (bytes[i] !== magic.charCodeAt(i)) return 0;
    var present = bytes[36];
    var size = bytes[37] | (bytes[38] << 8) | (bytes[39] << 16) | (bytes[40] << 24);
    var length = 45 + (present ? size >>> 0 : 0) + 4;
    return length < bytes.length ? length : 0;
  }

  async function through(transform, bytes, limit) {
    var writer = transform.writable.getWriter();
    var writing = writer.write(bytes).then(function () {
      return writer.close();
    });
    writing.catch(function () {});
    var reader = transform.readable.getReader();
    var chunks = [];
    var total = 0;
    for (;;) {
      var part = await reader.read();
      if (part.done) break;
      total += part.value.length;
      if (limit && total > limit) {
        reader.cancel();
        throw new Error('it unpacks to far too much');
      }
      chunks.push(part.value);
    }
    await writing;
    return concat(chunks);
  }

  function adler32(bytes) {
    var a = 1;
    var b = 0;
    for (var i = 0; i < bytes.length; ) {
      var end = Math.min(bytes.length, i + 5552);
      for (; i < end; ++i) {
        a += bytes[i];
        b += a;
      }
      a %= 65521;
      b %= 65521;
    }
    return ((b << 16) | a) >>> 0;
  }

  // A zlib stream of stored blocks, the one kind the program's inflater reads.
  function stored(events) {
    var parts = [new Uint8Array([0x78, 0x01])];
    var at = 0;
    do {
      var n = Math.min(65535, events.length - at);
      var last = at + n === events.length;
      parts.push(new Uint8Array([last ? 1 : 0, n & 255, n >> 8, ~n & 255, (~n >> 8) & 255]));
      parts.push(events.subarray(at, at + n));
      at += n;
    } while (at < events.length);
    var check = adler32(events);
    parts.push(new Uint8Array([check >>> 24, (check >>> 16) & 255, (check >>> 8) & 255, check & 255]));
    return concat(parts);
  }

  // A recording as the program reads it. What the browser cannot unpack goes to the program as
  // it came: the program's reader says what is wrong with it, as it says it of any file.
  async function toStored(bytes) {
    var head = headerLength(bytes);
    if (!head) return bytes;
    try {
      var events = await through(new DecompressionStream('deflate'), bytes.subarray(head), unpackLimit);
      return concat([bytes.subarray(0, head), stored(events)]);
    } catch (error) {
      return bytes;
    }
  }

  // A recording the program made (stored blocks), packed with the browser's deflate into to.
  Module.packRecording = async function (from, to) {
    var bytes = FS.readFile(from);
    var head = headerLength(bytes);
    if (!head) throw new Error(from + ' is not a recording');
    var events = await through(new DecompressionStream('deflate'), bytes.subarray(head), 0);
    var packed = await through(new CompressionStream('deflate'), events, 0);
    FS.writeFile(to, concat([bytes.subarray(0, head), packed]));
  };

  function fetched(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      return response.arrayBuffer().then(function (buffer) {
        return new Uint8Array(buffer);
      });
    });
  }

  // One of the player's hi-score games, read from the storage the page keeps the player's folder
  // in (emscripten's IDBFS: a database named for the folder, one record a path), read only.
  function stored_game(name) {
    return new Promise(function (resolve, reject) {
      if (!/^[\w.-]+\.qrec$/.test(name)) throw new Error('no such recording: ' + name);
      var open = indexedDB.open('/game');
      open.onerror = function () {
        reject(new Error("the browser's storage could not be read"));
      };
      open.onsuccess = function () {
        var db = open.result;
        try {
          var get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA')
            .get('/game/recordings/hiscores/' + name);
          get.onsuccess = function () {
            db.close();
            if (get.result && get.result.contents) resolve(new Uint8Array(get.result.contents));
            else reject(new Error('this recording is no longer kept: ' + name));
          };
          get.onerror = function () {
            db.close();
            reject(new Error("the browser's storage could not be read"));
          };
        } catch (error) {
          db.close();
          reject(new Error('this recording is no longer kept: ' + name));
        }
      };
    });
  }

  var source = null;
  if (settings.has('script')) {
    source = null;
  } else if (hash.has('r')) {
    source = Promise.resolve().then(function () {
      return QuellixLinks.decode(hash.get('r'));
    });
  } else if (settings.has('replay')) {
    source = fetched(settings.get('replay'));
  } else if (settings.get('open') === 'file') {
    source = Promise.resolve().then(function () {
      var kept = sessionStorage.getItem('quellix-open');
      if (kept === null) throw new Error('the file is no longer at hand: open it again');
      return QuellixLinks.decode(kept);
    });
  } else if (settings.has('watch')) {
    source = stored_game(settings.get('watch'));
  }
  if (!source) return;
  // Its failure is said once the page is ready for it (below); until then it is not unhandled.
  source.catch(function () {});

  Module.watching = true;
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('replay');
    source
      .then(toStored)
      .then(function (bytes) {
        FS.writeFile('/replay.qrec', bytes);
        removeRunDependency('replay');
      })
      .catch(function (error) {
        Quellix.showFailure('The recording could not be loaded: ' + error.message + '.');
      });
  });
})();
