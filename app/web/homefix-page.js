// The page around the game: the command line from the address, the save on the
// browser's own file store, one tab per save, the loading bar, and the messages a
// player may need. Loaded before the content package and the game, which read Module.
//
// Address parameters (each optional), the same as the desktop's options:
//   autoplay=1  seconds=S  frames=N  seed=N  lang=NAME  ads=MODE  trace=1  size=WxH
//   script=URL (an input script, fetched)   timer=1 (frames on a 16 ms timer, for a
//   headless browser under virtual time)   msaa=0|4  shadow=TEXELS  scale=PERCENT
//   touch=1|driver (the presses of autoplay or a script come back in as touch events)
//
// What a closed tab can lose: a change stored less than about 50 ms before the tab
// went away without a page-hide (a crash or a killed browser), since the browser's
// store is written only once that change has been copied to it.
(function () {
  'use strict';
  var SAVE_DIR = '/save';
  var SYNC_DELAY_MS = 50;   // coalesces the writes of one transaction (and of one frame)
  var LONGEST_SIDE = 1920;  // the most pixels a screen side is drawn with
  var params = new URLSearchParams(location.search);
  var cover = document.getElementById('cover');
  var bar = document.querySelector('#bar > div');
  var statusLine = document.getElementById('status');
  var message = document.getElementById('message');
  var canvas = document.getElementById('canvas');

  function fail(text) {
    message.textContent = text;
    cover.classList.remove('hidden');
    cover.classList.add('failed');
  }

  // ---- the page takes every gesture over the game
  ['contextmenu', 'gesturestart', 'gesturechange', 'selectstart', 'dragstart'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('wheel', function (e) { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  // ---- WebGL2 or nothing
  var probe = document.createElement('canvas');
  var gl = null;
  try { gl = probe.getContext('webgl2'); } catch (e) { gl = null; }
  if (!gl) {
    fail('HomeFix needs WebGL 2, which this browser does not offer or has turned off. ' +
         'A current Chrome, Edge, Firefox or Safari has it; check that hardware acceleration is on.');
    return;
  }
  var lose = gl.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();

  // ---- the screen: portrait, at the page's pixel ratio capped to LONGEST_SIDE
  function pixelRatio(w, h) {
    var dpr = window.devicePixelRatio || 1;
    return Math.max(1, Math.min(dpr, LONGEST_SIDE / Math.max(w, h)));
  }
  var cssW = window.innerWidth, cssH = window.innerHeight;
  var ratio = pixelRatio(cssW, cssH);
  var screenW = Math.round(cssW * ratio), screenH = Math.round(cssH * ratio);
  if (screenW > screenH) screenW = Math.round(screenH * 9 / 16);  // a landscape window shows a portrait game
  window.addEventListener('resize', function () {
    Module['homefixPixelRatio'] = pixelRatio(window.innerWidth, window.innerHeight);
  });

  // ---- the command line
  var args = ['--data-dir', SAVE_DIR, '--content', '/content', '--size', screenW + 'x' + screenH];
  function passValue(name, option) {
    if (params.has(name)) args.push(option || '--' + name, params.get(name));
  }
  if (params.get('autoplay') === '1') args.push('--autoplay');
  if (params.get('trace') === '1') args.push('--trace');
  passValue('seconds'); passValue('frames'); passValue('seed'); passValue('ads');
  if (params.has('size')) args[5] = params.get('size');
  if (params.has('lang')) {
    passValue('lang');
  } else {
    var l = (navigator.language || '').toLowerCase();
    if (/^zh-(tw|hk|mo)|hant/.test(l)) args.push('--lang', 'ChineseTraditional');
    else if (/^zh/.test(l)) args.push('--lang', 'ChineseSimplified');
  }
  // The presses of autoplay or a script as touches on the canvas: touch=1 sends each as a
  // touch event at once (a press in the same frame, as timing games need); touch=driver
  // leaves them in window.homefixTouches for a test driving the browser to send in.
  var touchMode = params.get('touch');
  var touchQueue = touchMode === 'driver' ? (window.homefixTouches = []) : null;
  function relayTouch(kind, x, y) {
    if (touchQueue) {
      touchQueue.push({ kind: kind, x: x, y: y });
      return;
    }
    var t = new Touch({ identifier: 1, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y,
                        screenX: x, screenY: y, radiusX: 4, radiusY: 4, force: 1 });
    var now = kind === 'end' ? [] : [t];
    canvas.dispatchEvent(new TouchEvent({ start: 'touchstart', move: 'touchmove', end: 'touchend' }[kind],
      { touches: now, targetTouches: now, changedTouches: [t], bubbles: true, cancelable: true, composed: true }));
  }
  var scriptUrl = params.get('script');
  if (scriptUrl) args.push('--script', '/tmp/input.script');

  // What the tests read: the trace (stdout), the errors, the end of the run, the saves stored.
  var trace = window.homefixTrace = [];
  var errors = window.homefixErrors = [];
  window.homefixStatus = null;
  window.homefixSaves = 0;

  // ---- the save: IndexedDB behind SAVE_DIR, copied to after every change
  var sync = { dirty: false, timer: 0, running: false };
  function runSync() {
    if (sync.timer) clearTimeout(sync.timer);
    sync.timer = 0;
    if (!sync.dirty || sync.running) return;
    sync.dirty = false;
    sync.running = true;
    Module.FS.syncfs(false, function (err) {
      sync.running = false;
      if (err) {
        sync.dirty = true;
        console.error('homefix: cannot store the save in the browser: ' + err);
      } else {
        window.homefixSaves++;
      }
      if (sync.dirty) sync.timer = setTimeout(runSync, err ? 1000 : 0);
    });
  }
  function changed(path) {
    if (typeof path !== 'string' || path.indexOf(SAVE_DIR + '/') !== 0) return;
    sync.dirty = true;
    if (!sync.timer && !sync.running) sync.timer = setTimeout(runSync, SYNC_DELAY_MS);
  }
  window.homefixStoreNow = function () { runSync(); };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') runSync();
  });
  window.addEventListener('pagehide', runSync);

  // One tab per save: a second one is turned away as a second game is on the desktop.
  function takeSaveLock() {
    return new Promise(function (resolve) {
      if (!navigator.locks) { resolve(true); return; }
      navigator.locks.request('homefix-save', { ifAvailable: true }, function (lock) {
        resolve(!!lock);
        if (lock) return new Promise(function () {});  // held for as long as the page lives
      });
    });
  }

  // Every change to a file under SAVE_DIR: a write, a truncation, a rename, a removal.
  function watchWrites(FS) {
    function streamPath(stream) { return stream && stream.path; }
    function watch(name, pathsOf) {
      var original = FS[name];
      FS[name] = function () {
        var result = original.apply(this, arguments);
        pathsOf(arguments).forEach(changed);
        return result;
      };
    }
    watch('write', function (a) { return [streamPath(a[0])]; });
    watch('ftruncate', function (a) { var s = FS.getStream(a[0]); return [streamPath(s)]; });
    watch('truncate', function (a) { return [typeof a[0] === 'string' ? a[0] : '']; });
    watch('rename', function (a) { return [a[0], a[1]]; });
    watch('unlink', function (a) { return [a[0]]; });
  }

  function mountSave() {
    var FS = Module.FS;
    Module.addRunDependency('homefix-save');
    takeSaveLock().then(function (held) {
      Module['homefixHoldsSave'] = held;
      if (!held) { Module.removeRunDependency('homefix-save'); return; }
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
      FS.mkdir(SAVE_DIR);
      FS.mount(FS.filesystems.IDBFS || Module.IDBFS, {}, SAVE_DIR);
      FS.syncfs(true, function (err) {
        if (err) console.error('homefix: cannot read the save from the browser: ' + err);
        watchWrites(FS);
        Module.removeRunDependency('homefix-save');
      });
    });
  }

  function fetchScript() {
    if (!scriptUrl) return;
    Module.addRunDependency('homefix-script');
    fetch(scriptUrl).then(function (r) {
      if (!r.ok) throw new Error(scriptUrl + ': ' + r.status + ' ' + r.statusText);
      return r.text();
    }).then(function (text) {
      Module.FS.mkdirTree('/tmp');
      Module.FS.writeFile('/tmp/input.script', text);
      Module.removeRunDependency('homefix-script');
    }, function (e) {
      fail('Cannot read the input script: ' + e.message);
    });
  }

  var env = {};
  if (params.has('msaa')) env.HOMEFIX_MSAA = params.get('msaa');
  if (params.has('shadow')) env.HOMEFIX_SHADOW_MAP = params.get('shadow');
  if (params.has('scale')) env.HOMEFIX_RENDER_SCALE = params.get('scale');

  window.Module = {
    arguments: args,
    canvas: canvas,
    homefixPixelRatio: ratio,
    homefixTimerLoop: params.get('timer') === '1',
    homefixTouches: touchQueue,
    homefixRelayTouch: touchMode === '1' || touchMode === 'driver' ? relayTouch : null,
    preRun: [function () {
      Object.keys(env).forEach(function (k) { Module.ENV[k] = env[k]; });
      mountSave();
      fetchScript();
    }],
    postRun: [function () {
      // The game is drawing by now, unless it could not start (the message stays).
      if (!cover.classList.contains('failed')) cover.classList.add('hidden');
      canvas.focus();
    }],
    print: function (line) { trace.push(line); console.log(line); },
    printErr: function (line) { errors.push(line); console.error(line); },
    setStatus: function (text) {
      // "Downloading data... (loaded/total)" while the content package comes.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        var pct = Math.min(100, 100 * Number(m[1]) / Number(m[2]));
        bar.style.width = pct.toFixed(1) + '%';
        statusLine.textContent = 'Loading the rooms… ' + Math.round(pct) + ' %';
      } else if (text) {
        statusLine.textContent = 'Starting…';
      }
    },
    homefixShowError: function (line) { fail(line); },
    homefixRunEnded: function (status) {
      window.homefixStatus = status;
      runSync();
    },
    onAbort: function (what) { fail('HomeFix stopped: ' + what); },
  };

  ['homefix-data.js', 'homefix.js'].forEach(function (src) {
    var s = document.createElement('script');
    s.src = src;
    s.async = false;
    s.onerror = function () { fail('Cannot load ' + src + ' from the server.'); };
    document.body.appendChild(s);
  });
})();
