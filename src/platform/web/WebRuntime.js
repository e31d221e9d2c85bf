// The runtime's share of the page, run before the game starts (linked with --pre-js).
//
// The save folder (/sortie: progress, settings, replays) is IndexedDB, mounted with IDBFS and read
// in before main() runs, so the game starts on exactly what was last stored. From then on the
// folder goes back to IndexedDB whenever a file in it changed (looked at twice a second), at once
// when the game asks (Module.sortieSync(true): the page was hidden), and when the page goes. Only
// one copy runs at a time; a request during one runs right after it. A failure (quota, private
// mode, IndexedDB missing) is shown by the page (Module.onStorageProblem) and the game plays on
// with the files in memory; the next change tries again.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var root = '/sortie';
  var state = { mounted: false, running: false, again: false, last: '', failing: false };
  Module.sortieSyncCount = 0;

  function problem(what, err) {
    var text = what + ': ' + (err && (err.message || err.name) ? (err.message || err.name) : String(err));
    if (Module.onStorageProblem) Module.onStorageProblem(text);
    console.error('sortie: ' + text);
  }

  function walk(path, out) {
    var names = FS.readdir(path);
    for (var i = 0; i < names.length; i++) {
      if (names[i] === '.' || names[i] === '..') continue;
      var p = path + '/' + names[i];
      var st = FS.stat(p);
      if (FS.isDir(st.mode)) walk(p, out);
      else out.push(p + ':' + st.mtime.getTime() + ':' + st.size);
    }
    return out;
  }

  Module.sortieSync = function (force) {
    if (!state.mounted) return;
    if (state.running) {
      state.again = true;
      return;
    }
    var signature = walk(root, []).join('|');
    if (!force && signature === state.last) return;
    state.running = true;
    FS.syncfs(false, function (err) {
      state.running = false;
      if (err) {
        if (!state.failing) problem('Progress could not be saved in this browser', err);
        state.failing = true;
      } else {
        state.last = signature;
        Module.sortieSyncCount++;
        if (state.failing && Module.onStorageProblem) Module.onStorageProblem('');
        state.failing = false;
      }
      if (state.again) {
        state.again = false;
        Module.sortieSync(true);
      }
    });
  };

  FS.mkdir(root);
  function folders() {
    ['/data', '/config'].forEach(function (f) {
      try { FS.mkdir(root + f); } catch (e) { /* already there */ }
    });
  }
  try {
    if (typeof indexedDB === 'undefined') throw new Error('IndexedDB is not available');
    FS.mount(IDBFS, {}, root);
  } catch (e) {
    problem('Progress will not be kept in this browser', e);
    folders();
    return;
  }
  addRunDependency('sortie-save');
  FS.syncfs(true, function (err) {
    if (err) problem('Saved progress could not be read; playing without saving', err);
    else state.mounted = true;
    folders();
    state.last = walk(root, []).join('|');
    removeRunDependency('sortie-save');
  });
  setInterval(function () { Module.sortieSync(false); }, 500);
  window.addEventListener('pagehide', function () { Module.sortieSync(true); });
});
