// The page side of the browser build, run before the game starts (emcc --pre-js).
//
// The page address picks what a command line would: ?lang=zh|en, ?seed=N,
// ?frames=N, ?start-run, ?unpaced, ?verbose, ?script=PATH (a scenario script
// fetched from the same origin and played as --script plays it; &script-line=N
// plays it on from line N, as the page does after the script's restart). The game server
// is always the page's own origin, where runner-server serves both the page and
// the game's endpoints: a link cannot send a player's id and record elsewhere,
// nor play a script from another site.
//
// The data folder (/data: the settings store, saves, logs) lives in the browser's
// IndexedDB: it is loaded before the game starts and written back after every
// write of the settings store (Module.runnerFlushStorage) and when the page is
// hidden. What the page reports for tests: window.runnerResult once the game
// ends ({exitCode}), window.runnerOutput (the game's standard output, each line
// with the page time it came at), window.runnerFrames (frames run, the time
// the game's own work took in them) and window.runnerScreenshots (the pictures
// the game wrote, as data URLs).
(function () {
  const params = new URLSearchParams(location.search);
  const args = ['--assets', '/assets', '--data-dir', '/data', '--server', location.origin];
  for (const name of ['lang', 'seed', 'frames']) {
    if (params.has(name)) args.push('--' + name, params.get(name));
  }
  for (const name of ['start-run', 'unpaced', 'verbose']) {
    if (params.has(name)) args.push('--' + name);
  }
  let script = params.get('script');
  if (script && new URL(script, location.href).origin !== location.origin) {
    console.warn('not playing a script from another site: ' + script);
    script = null;
  }
  if (script) args.push('--script', '/scripts/scenario.txt');
  Module.arguments = args;

  Module.canvas = document.getElementById('canvas');
  // A lost WebGL context (the phone reclaimed the GPU) is not restored by the game:
  // the page says so and a reload starts again.
  Module.canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    Module.setStatus('The graphics were lost: reload the page to play on.');
  });
  const statusBox = document.getElementById('status');
  Module.setStatus = function (text) {
    if (statusBox) statusBox.textContent = text || '';
  };

  window.runnerOutput = [];
  window.runnerFrames = { count: 0, workMs: 0, last: [] };
  Module.print = function (line) {
    window.runnerOutput.push({ t: performance.now(), line: line });
    console.log(line);
  };
  Module.printErr = function (line) {
    window.runnerOutput.push({ t: performance.now(), line: line, err: true });
    console.warn(line);
  };
  Module.runnerFrameDone = function (workMs) {
    const f = window.runnerFrames;
    f.count++;
    f.workMs += workMs;
    f.last.push(workMs);
    if (f.last.length > 120) f.last.shift();
  };
  // Pictures the game wrote (the `screenshot` step, the P key) come out of the
  // page's file system as PNG data URLs, in window.runnerScreenshots ({path, t,
  // url}); the page keeps the last few, which is what a test or a player takes.
  window.runnerScreenshots = [];
  Module.runnerScreenshotWritten = function (path) {
    try {
      const bytes = FS.readFile(path);
      let binary = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      window.runnerScreenshots.push({ path: path, t: performance.now(),
                                      url: 'data:image/png;base64,' + btoa(binary) });
      if (window.runnerScreenshots.length > 8) window.runnerScreenshots.shift();
    } catch (e) {
      console.warn('screenshot ' + path + ' not handed to the page: ' + e);
    }
  };
  Module.runnerExit = function (code) {
    window.runnerResult = { exitCode: code };
    document.title = 'Runner (exit ' + code + ')';
    Module.runnerFlushStorage();
  };
  Module.onAbort = function (what) {
    window.runnerResult = { exitCode: -1, error: String(what) };
  };

  // Writes the data folder back to IndexedDB. One write at a time: a write asked
  // for while one runs starts when it ends, so the last state always lands.
  // done (optional) is called once a write begun after the call has ended.
  let syncing = false, again = false, waiting = [], nextWaiting = [];
  window.runnerStorage = { writes: 0, errors: 0 };
  Module.runnerFlushStorage = function (done) {
    if (typeof FS === 'undefined' || !FS.syncfs) { if (done) done(); return; }
    if (syncing) { again = true; if (done) nextWaiting.push(done); return; }
    syncing = true;
    if (done) waiting.push(done);
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) { window.runnerStorage.errors++; console.warn('storage not written: ' + err); }
      else window.runnerStorage.writes++;
      const finished = waiting;
      waiting = nextWaiting;
      nextWaiting = [];
      for (const f of finished) f();
      if (again) { again = false; Module.runnerFlushStorage(); }
    });
  };

  // A script's restart: the game has ended; once the data folder is stored the
  // page loads again with the same address and script-line=N, and the script is
  // played on from its line N (the lines before it are left blank, so what the
  // game says about a line still names the right one).
  Module.runnerRestart = function (line) {
    Module.runnerFlushStorage(function () {
      const next = new URL(location.href);
      next.searchParams.set('script-line', String(line));
      location.replace(next.toString());
    });
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.runnerFlushStorage();
  });
  window.addEventListener('pagehide', function () { Module.runnerFlushStorage(); });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('data folder');
    FS.syncfs(true, function (err) {
      if (err) console.warn('the data folder could not be read from storage: ' + err);
      removeRunDependency('data folder');
    });
    if (script) {
      addRunDependency('scenario script');
      fetch(script, { cache: 'no-store' })
        .then(function (r) { if (!r.ok) throw new Error(script + ': ' + r.status); return r.text(); })
        .then(function (text) {
          const from = parseInt(params.get('script-line') || '1', 10) || 1;
          if (from > 1) {
            text = text.split('\n').map(function (l, i) { return i + 1 < from ? '' : l; }).join('\n');
          }
          FS.mkdir('/scripts');
          FS.writeFile('/scripts/scenario.txt', text);
          removeRunDependency('scenario script');
        })
        .catch(function (e) {
          window.runnerResult = { exitCode: 2, error: String(e) };
          Module.setStatus(String(e));
        });
    }
  });
  Module.onRuntimeInitialized = function () { Module.setStatus(''); };

  // Browsers keep sound off until the player touches the page: the audio context
  // is resumed on the first touch, click or key (touchend for the phones that only
  // count a finished touch as a gesture).
  const resumeSound = function () {
    const ctx = typeof SDL2 !== 'undefined' && SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  };
  for (const type of ['touchend', 'pointerdown', 'keydown']) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  }
})();
