// Put into quellix.js before the program: the files the program finds when it starts. The
// player's folder lives in the browser's storage (IndexedDB) and is read back before the game
// starts; a scripted run gets its script, and the table it starts with, from the address.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // A recording being watched has a folder of its own (replay_files.js): the player's stays
  // unmounted, out of its reach.
  if (Module.watching) return;
  var settings = new URLSearchParams(location.search);
  if (settings.has('script')) {
    addRunDependency('script');
    var fetchOk = function (url) {
      return fetch(url).then(function (response) {
        if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      });
    };
    var table = settings.get('table');
    Promise.all([fetchOk(settings.get('script')), table ? fetchOk(table) : null])
      .then(function (files) {
        FS.writeFile('/script.txt', new Uint8Array(files[0]));
        if (files[1]) FS.writeFile('/table.dat', new Uint8Array(files[1]));
        removeRunDependency('script');
      })
      .catch(function (error) {
        Quellix.showFailure('The input script could not be loaded: ' + error.message);
      });
    return;
  }
  FS.mkdir('/game');
  FS.mount(IDBFS, {}, '/game');
  addRunDependency('storage');
  // Without the storage the game still plays (after a few seconds when the storage never
  // answers); its hi-scores just will not last.
  FS.syncfs(
    true,
    Quellix.loadStarted(function () {
      removeRunDependency('storage');
    })
  );
});
