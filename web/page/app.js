// The page around the game: one tab at a time, the download with its loading bar, the saves in
// IndexedDB, the phone's safe area, sound after the first touch, and the page being hidden.
(function () {
  'use strict';
  var config = window.SLURP;
  var started = performance.now();
  var timings = (window.slurpTimings = { loaded: 0, firstFrame: 0, mainScreen: 0 });
  var DATA = '/data';

  var loader = document.getElementById('loader');
  var fill = document.getElementById('bar-fill');
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');

  function showMessage(text, reload) {
    document.getElementById('message-text').textContent = text;
    var button = document.getElementById('message-button');
    button.hidden = !reload;
    button.onclick = function () { location.reload(); };
    document.getElementById('message').hidden = false;
  }
  function hideMessage() { document.getElementById('message').hidden = true; }

  // --- the query string is the game's command line: ?autoplay&level=1&seed=1 ---------------
  // Page-only keys: safearea=T,R,B,L (CSS pixels) simulates a phone's insets on a desktop.
  var params = new URLSearchParams(location.search);
  var args = [];
  var simulatedInsets = null;
  params.forEach(function (value, key) {
    if (key === 'safearea') {
      var v = value.split(',').map(Number);
      if (v.length === 4 && v.every(function (x) { return x >= 0 && x < 10000; })) simulatedInsets = v;
      return;
    }
    if (key === 'data-dir') return;  // the saves always live in the page's IndexedDB folder
    if (!/^[a-z][a-z0-9-]*$/.test(key)) return;
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  args.push('--data-dir', DATA);

  // --- installable and offline ----------------------------------------------------------------
  // Registered once the game's files are in: the worker's precache then comes out of the HTTP
  // cache instead of downloading everything a second time.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('Service worker not registered: ' + e); });
  }

  // --- sound: browsers start audio only after a touch, a click or a key -----------------------
  var audioContexts = [];
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = window[name];
    if (!Original) return;
    var Tracked = function (options) {
      var ctx = new Original(options);
      audioContexts.push(ctx);
      return ctx;
    };
    Tracked.prototype = Original.prototype;
    window[name] = Tracked;
  });
  function unlockAudio() {
    audioContexts.forEach(function (ctx) { if (ctx.state === 'suspended') ctx.resume(); });
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  });

  // --- no zoom, scroll or pull-to-refresh, whatever the browser makes of the CSS ---------------
  ['touchmove', 'gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });

  // --- saves: IndexedDB under the data folder -----------------------------------------------
  // Every finished write of the game asks for a copy to IndexedDB (persistData); copies never
  // overlap, and one asked for during a copy runs right after it.
  var syncing = false, again = false, failures = 0;
  function persistData() {
    if (!window.FS || !Module.dataMounted) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        // A file changed under the copy (moved aside, replaced): copy again.
        failures++;
        (failures >= 3 ? console.error : console.warn)('Saves: copy to IndexedDB failed (' + err + '), trying again');
        again = true;
      } else {
        failures = 0;
      }
      if (again && failures < 5) { again = false; persistData(); }
    });
  }

  // --- the phone's safe area ------------------------------------------------------------------
  var probe = document.getElementById('safe-probe');
  function safeAreaInsets() {  // left, top, right, bottom in CSS pixels of the canvas
    var v = simulatedInsets;
    if (!v) {
      var s = getComputedStyle(probe);
      v = [parseFloat(s.paddingTop) || 0, parseFloat(s.paddingRight) || 0, parseFloat(s.paddingBottom) || 0,
           parseFloat(s.paddingLeft) || 0];
    }
    // The insets are the screen's; the canvas may stand off its edges (a landscape screen).
    var r = canvas.getBoundingClientRect();
    var vw = window.innerWidth, vh = window.innerHeight;
    return [Math.max(0, v[3] - r.left), Math.max(0, v[0] - r.top), Math.max(0, v[1] - (vw - r.right)),
            Math.max(0, v[2] - (vh - r.bottom))];
  }

  // --- the page hidden: pause and save, as a phone app sent to the background -----------------
  var hidden = false;
  function setHidden(h) {
    if (h === hidden || !Module.gameRunning) return;
    hidden = h;
    Module._slurp_web_interrupt(h ? 1 : 0);
    if (h) persistData();
  }
  document.addEventListener('visibilitychange', function () { setHidden(document.visibilityState === 'hidden'); });
  window.addEventListener('pagehide', function () { setHidden(true); });
  window.addEventListener('pageshow', function () { if (document.visibilityState === 'visible') setHidden(false); });

  // --- the download, with its loading bar -----------------------------------------------------
  var total = config.sizes['slurp.wasm'] + config.sizes['assets.data'];
  var got = { wasm: 0, data: 0 };
  function progress() {
    var f = Math.min(1, (got.wasm + got.data) / total);
    fill.style.width = (f * 100).toFixed(1) + '%';
    status.textContent = f < 1 ? 'Loading… ' + Math.round(f * 100) + '%' : 'Starting…';
  }
  function download(name, key) {
    return fetch(config.files[name]).then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (b) { got[key] = b.byteLength; progress(); return b; });
      }
      var reader = response.body.getReader(), parts = [], size = 0;
      function pump() {
        return reader.read().then(function (r) {
          if (r.done) {
            var out = new Uint8Array(size), at = 0;
            parts.forEach(function (p) { out.set(p, at); at += p.length; });
            return out.buffer;
          }
          parts.push(r.value);
          size += r.value.length;
          got[key] = size;
          progress();
          return pump();
        });
      }
      return pump();
    });
  }
  function loadScript(src) {
    return new Promise(function (resolve, reject) {
      var s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = function () { reject(new Error('cannot load ' + src)); };
      document.body.appendChild(s);
    });
  }

  // --- one tab at a time: the second one waits, and says why ---------------------------------
  function withDataLock(start) {
    if (!navigator.locks) return start();
    navigator.locks.request('slurp-data', { ifAvailable: true }, function (lock) {
      if (lock) return holdWhile(start);
      showMessage('Slurp is already open in another tab or window. Close it, and the game goes on here.', false);
      console.warn('Slurp is open in another tab: this one waits for it to close (it does not save meanwhile)');
      return navigator.locks.request('slurp-data', function () { hideMessage(); return holdWhile(start); });
    });
  }
  function holdWhile(start) {
    start();
    return new Promise(function () {});  // held for the life of the page
  }

  // --- the game -------------------------------------------------------------------------------
  var Module = (window.Module = {
    canvas: canvas,
    arguments: args,
    audioContexts: audioContexts,
    noInitialRun: true,
    print: function (text) { console.log(text); },
    printErr: function (text) { (/^\[error\]/.test(text) ? console.error : console.warn)(text); },
    locateFile: function (path) { return config.files[path] || path; },
    safeAreaInsets: safeAreaInsets,
    persistData: persistData,
    onFirstFrame: function () {
      timings.firstFrame = performance.now() - started;
      loader.classList.add('done');
      setTimeout(function () { loader.hidden = true; }, 300);
    },
    onMainScreen: function () {
      timings.mainScreen = performance.now() - started;
      console.log('page: main screen after ' + Math.round(timings.mainScreen) + ' ms (first frame ' +
                  Math.round(timings.firstFrame) + ' ms)');
    },
    onGameEnded: function (code) {
      Module.gameRunning = false;
      persistData();
      showMessage(code === 0 ? 'Slurp has stopped.' : 'Slurp stopped with an error (' + code + ').', true);
    },
    onAbort: function (what) {
      showMessage('Slurp could not go on: ' + what, true);
    },
    preRun: [function () {
      ENV.SLURP_ASSETS = '/assets';
      // The saves: IndexedDB, read into memory before main() runs.
      FS.mkdir(DATA);
      FS.mount(IDBFS, {}, DATA);
      Module.addRunDependency('slurp-data');
      FS.syncfs(true, function (err) {
        if (err) console.warn('Saves: cannot read IndexedDB (' + err + '); starting without them');
        Module.dataMounted = !err;
        Module.removeRunDependency('slurp-data');
      });
    }],
    onRuntimeInitialized: function () {
      timings.loaded = performance.now() - started;
      Module.gameRunning = true;
      try {
        Module.callMain(args);
      } catch (e) {
        if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) throw e;
      }
    },
  });

  if (!document.createElement('canvas').getContext('webgl2')) {
    loader.hidden = true;
    showMessage('Slurp needs WebGL 2, which this browser does not offer.', false);
    return;
  }

  withDataLock(function () {
    var wasm = download('slurp.wasm', 'wasm'), data = download('assets.data', 'data');
    Module.getPreloadedPackage = function () { return Module.assetsBuffer; };
    Promise.all([wasm, data]).then(function (b) {
      Module.wasmBinary = b[0];
      Module.assetsBuffer = b[1];
      registerWorker();
      return loadScript(config.files['assets.js']);
    }).then(function () {
      return loadScript(config.files['slurp.js']);
    }).catch(function (e) {
      loader.hidden = true;
      console.error('Slurp could not load: ' + e.message);
      showMessage('Slurp could not load (' + e.message + '). Check the connection and try again.', true);
    });
  });
})();
