// The runtime's share of the page, run before the game starts (linked with --pre-js).
//
// The save folder (/sortie: progress, settings, replays) is IndexedDB, mounted with IDBFS and read
// in before main() runs, so the game starts on exactly what was last stored. From then on the
// folder goes back to IndexedDB whenever a file in it changed (looked at four times a second), at
// once when the game asks (Module.sortieSync(true): the page was hidden), and when the page goes.
// Only one copy runs at a time; a request during one runs right after it. A failure (quota,
// private mode, IndexedDB missing) is shown by the page (Module.onStorageProblem) and the game
// plays on with the files in memory; the copy is tried again at the next change, or after a few
// seconds, until it works.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var root = '/sortie';
  var state = { mounted: false, running: false, again: false, last: '', failing: false, tried: '', triedAt: 0 };
  Module.sortieSyncCount = 0;

  // Tells the player (the page shows it over the game, in `said` when the game gave its own
  // words) and the console (in English, for bug reports); the game plays on.
  function problem(what, err, said) {
    var why = err && (err.message || err.name) ? (err.message || err.name) : String(err);
    why = ' (' + why.replace(/\.$/, '') + ').';
    if (Module.onStorageProblem) Module.onStorageProblem((said || what) + why);
    console.error('sortie: ' + what + why);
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

  // IndexedDB reports a write it could not keep (the quota, for one) by aborting its transaction,
  // which IDBFS does not listen for: its copy would then never call back and no copy would run
  // again. So each transaction on the save database reports an abort to the copy in progress, and
  // a copy that has not called back within kSyncTimeoutMs counts as failed.
  var kSyncTimeoutMs = 8000;
  var kRetryMs = 5000;
  var current = null;  // finishes the copy in progress, once
  function watchAborts() {
    var db = IDBFS.dbs[root];
    if (!db || db.sortieWatched) return;
    db.sortieWatched = true;
    var open = db.transaction;
    db.transaction = function () {
      var t = open.apply(db, arguments);
      t.addEventListener('abort', function () {
        if (current) current(t.error || new Error('IndexedDB gave up the write'), true);
      });
      return t;
    };
  }

  Module.sortieSync = function (force) {
    if (!state.mounted) return;
    if (state.running) {
      state.again = true;
      return;
    }
    var signature = walk(root, []).join('|');
    if (!force && signature === state.last) return;
    // While storing fails, the same files are tried again every few seconds, not at every look.
    if (!force && state.failing && signature === state.tried && Date.now() - state.triedAt < kRetryMs) return;
    state.tried = signature;
    state.triedAt = Date.now();
    state.running = true;
    var done = false, timer;
    function finish(err, hung) {
      if (done) return;
      done = true;
      // FS counts the copies in flight and warns when more than one is: one that will never
      // call back is taken off its count.
      if (hung && FS.syncFSRequests > 0) FS.syncFSRequests--;
      current = null;
      clearTimeout(timer);
      state.running = false;
      if (err) {
        if (!state.failing) {
          // In the player's language once the game runs (it starts after the files are read).
          problem('Progress could not be saved in this browser; the game plays on and tries again', err,
                  Module.sortieSaveProblemText ? Module.sortieSaveProblemText() : '');
        }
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
    }
    current = finish;
    timer = setTimeout(function () { finish(new Error('IndexedDB did not answer'), true); }, kSyncTimeoutMs);
    watchAborts();
    try {
      FS.syncfs(false, finish);
    } catch (e) {
      finish(e);
    }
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
    watchAborts();
    folders();
    state.last = walk(root, []).join('|');
    removeRunDependency('sortie-save');
  });
  setInterval(function () { Module.sortieSync(false); }, 250);
  window.addEventListener('pagehide', function () { Module.sortieSync(true); });
});

// Sound: a browser lets a page's audio start only in answer to a gesture, and the touchstart that
// SDL resumes its audio on is not one (a finger's gesture is its touchend). So the page resumes
// the game's audio on the events that count, until it runs. Nothing the first tap set off is lost:
// the mixer stands still while the audio is suspended and plays it as soon as it runs.
(function () {
  var kinds = ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'];
  function resume() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return;
    if (ctx.state === 'running') {
      kinds.forEach(function (k) { document.removeEventListener(k, resume, true); });
      return;
    }
    var p = ctx.resume();
    if (p && p.catch) p.catch(function () { /* not a gesture after all: the next one tries again */ });
  }
  kinds.forEach(function (k) { document.addEventListener(k, resume, true); });
})();
