// The page's side of the game, run before the game's own JavaScript: the command line from the
// address, the game's log in the console, the loading bar, the preferences store in IndexedDB,
// the tab's life and the phone's orientation, and the files a run writes.
'use strict';

var fletch = (window.fletch = window.fletch || {});

// index.html?args=--autoplay%20--scene%20Game: the arguments, split at spaces. They are only
// ever the game's argv; the game's own command line checks them.
fletch.argsOf = function (search) {
  var params = new URLSearchParams(search);
  var raw = params.get('args');
  var args = raw ? raw.split(/\s+/).filter(function (a) { return a.length > 0; }) : [];
  // A challenge link, index.html?duel=TEXT: the game reads (and checks) the text itself.
  var duel = params.get('duel');
  if (duel !== null) args.push('--duel', duel);
  return args;
};

Module.arguments = fletch.argsOf(window.location.search);
Module.canvas = document.getElementById('canvas');
// Standard output is the desktop's log; standard error holds its warnings and errors.
Module.print = function (line) { console.log(line); };
Module.printErr = function (line) {
  if (/^(\[[^\]]*\] )?fletch: warning: /.test(line)) console.warn(line);
  else console.error(line);
};

// --- The loading bar: the .wasm and the .data, by bytes ---
(function () {
  var bytes = { wasm: [0, 0], data: [0, 0] };
  function show() {
    var got = bytes.wasm[0] + bytes.data[0], total = bytes.wasm[1] + bytes.data[1];
    var bar = document.getElementById('bar');
    if (!bar) return;
    if (bytes.wasm[1] > 0 && bytes.data[1] > 0) {
      bar.classList.remove('waiting');
      document.getElementById('fill').style.width = Math.min(100, (100 * got) / total) + '%';
      document.getElementById('status').textContent =
        'Loading ' + (got / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB';
    }
  }
  // Emscripten reports the .data file's download as "Downloading data... (got/total)".
  Module.setStatus = function (text) {
    var m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (m) { bytes.data = [+m[1], +m[2]]; show(); }
  };
  // The .wasm is fetched here, so its bytes count too; compiled once it is all in.
  Module.instantiateWasm = function (imports, done) {
    fetch('fletch.wasm', { credentials: 'same-origin' })
      .then(function (response) {
        if (!response.ok) throw new Error('fletch.wasm: HTTP ' + response.status);
        // The bar counts the files' own bytes, as the reader hands them over. A compressed
        // download's Content-Length counts other bytes, so its size comes from the server
        // (X-Decoded-Length), or the bar waits without a size.
        var size = response.headers.get('Content-Encoding')
                       ? +response.headers.get('X-Decoded-Length') || 0
                       : +response.headers.get('Content-Length') || 0;
        bytes.wasm[1] = size;
        if (!response.body) return response.arrayBuffer();
        var reader = response.body.getReader(), parts = [];
        return (function pump() {
          return reader.read().then(function (r) {
            if (r.done) return new Blob(parts).arrayBuffer();
            parts.push(r.value);
            bytes.wasm[0] += r.value.length;
            if (size) bytes.wasm[1] = Math.max(size, bytes.wasm[0]);
            show();
            return pump();
          });
        })();
      })
      .then(function (binary) { return WebAssembly.instantiate(binary, imports); })
      .then(function (r) { done(r.instance, r.module); })
      .catch(function (e) {
        console.error('fletch: error: cannot load the game: ' + e);
        document.getElementById('status').textContent = 'The game could not load: ' + e;
      });
    return {};
  };
})();

// --- The preferences store: one IndexedDB object store of integers under string keys ---
// Read whole before the game starts; every update the game makes is applied to the stored
// values inside one readwrite transaction, which the browser runs one at a time across all
// tabs, so two tabs adding coins both keep theirs. The game's own code applies the update (the
// same code as on the desktop), handed the values as they are inside the transaction.
fletch.store = {
  name: 'fletch',
  values: {},  // as last seen stored
  atStart: {},  // as read before the game started
  db: null,
  problem: '',
  // The batch under way: 'running', then 'stored' with its result, or 'failed'.
  state: 'idle',
  result: '',
  open: function (ready) {
    var self = this;
    var req;
    try {
      req = indexedDB.open(self.name, 1);
    } catch (e) {
      self.problem = String(e);
      return ready();
    }
    req.onupgradeneeded = function () { req.result.createObjectStore('prefs'); };
    req.onerror = function () { self.problem = String(req.error); ready(); };
    req.onblocked = function () { self.problem = 'the store is blocked by an older page'; ready(); };
    req.onsuccess = function () {
      self.db = req.result;
      self.readAll(self.db.transaction('prefs', 'readonly').objectStore('prefs'), function (v) {
        self.values = v;
        self.atStart = v;
        ready();
      }, function (e) { self.problem = String(e); ready(); });
    };
  },
  readAll: function (store, then, failed) {
    var keys = store.getAllKeys(), vals = store.getAll();
    vals.onerror = function () { failed(vals.error); };
    vals.onsuccess = function () {
      var out = {};
      for (var i = 0; i < keys.result.length; ++i) out[keys.result[i]] = vals.result[i];
      then(out);
    };
  },
  // Applies the game's batch of updates (JSON) in one transaction; the game asks for the
  // outcome with poll().
  commit: function (ops) {
    var self = this;
    if (!self.db) { self.state = 'failed'; self.result = self.problem || 'no IndexedDB'; return; }
    self.state = 'running';
    var tx, applied = null;
    try {
      tx = self.db.transaction('prefs', 'readwrite');
    } catch (e) {
      self.state = 'failed';
      self.result = String(e);
      return;
    }
    var store = tx.objectStore('prefs');
    self.readAll(store, function (now) {
      applied = JSON.parse(ccall('fletch_store_apply', 'string', ['string'],
                                 [JSON.stringify({ values: now, ops: JSON.parse(ops) })]));
      if (applied.error) return tx.abort();
      for (var k in applied.changed) store.put(applied.changed[k], k);
    }, function () {});
    tx.oncomplete = function () {
      self.values = applied.values;
      self.state = 'stored';
      self.result = JSON.stringify(applied);
    };
    tx.onabort = tx.onerror = function () {
      self.state = 'failed';
      self.result = String(tx.error || (applied && applied.error) || 'the transaction was aborted');
    };
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('fletch-store');
  fletch.store.open(function () { removeRunDependency('fletch-store'); });
});

// --- The tab's life and the phone's orientation, as the app's events ---
(function () {
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  var running = false;
  function event(what) { if (running) Module._fletch_page_event(what); }
  function orient() {
    document.getElementById('upright').hidden = !upright.matches;
    // An upright phone is a game without focus: a match pauses as on any focus loss.
    event(upright.matches ? 2 : 3);
  }
  // The page is in the background while its tab is hidden or its WebGL context is lost (a
  // phone takes it from a page in the background, or when memory runs short): the game hears
  // of each change once, whichever of the two made it.
  var contextLost = false, inBackground = false;
  function background() {
    var now = document.hidden || contextLost;
    if (now !== inBackground) {
      inBackground = now;
      event(now ? 0 : 1);
    }
  }
  document.addEventListener('visibilitychange', background);
  Module.canvas.addEventListener('webglcontextlost', function (e) {
    // Without this the browser never gives the context back.
    e.preventDefault();
    contextLost = true;
    background();
    event(4);
  });
  Module.canvas.addEventListener('webglcontextrestored', function () {
    contextLost = false;
    event(5);
    background();
  });
  if (upright.addEventListener) upright.addEventListener('change', orient);
  else upright.addListener(orient);
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    running = true;
    document.getElementById('loading').hidden = true;
    if (upright.matches) orient();
    // What happened while the game loaded, it hears now.
    inBackground = false;
    background();
    if (contextLost) event(4);
  });
  fletch.stopEvents = function () { running = false; };
})();

// --- The end of a run, and the files it wrote ---
// The files a run was asked to write (--screenshot, --record, --record-input), from its
// arguments as the game's command line takes them.
fletch.outputsOf = function (args) {
  var out = [];
  var flags = ['--screenshot', '--record', '--record-input'];
  for (var i = 0; i < args.length; ++i) {
    var a = args[i], eq = a.indexOf('=');
    var name = eq > 0 ? a.slice(0, eq) : a;
    if (flags.indexOf(name) < 0) continue;
    var value = eq > 0 ? a.slice(eq + 1) : args[++i];
    if (value) out.push(value);
  }
  return out;
};

// The game's heap (WebAssembly memory), bytes.
fletch.heapBytes = function () { return HEAP8.length; };

// Saves a file of the page's file system as a download (the test driver takes it from there).
fletch.download = function (path) {
  var bytes = FS.readFile(path);
  var a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([bytes], { type: /\.png$/.test(path) ? 'image/png' : 'text/plain' }));
  a.download = path.split('/').pop();
  document.body.appendChild(a);
  a.click();
  a.remove();
};

fletch.downloadOutputs = function (args) {
  fletch.outputsOf(args).forEach(function (path) {
    var files = [];
    try {
      var st = FS.stat(path);
      if (FS.isDir(st.mode)) {
        FS.readdir(path).sort().forEach(function (f) {
          if (f !== '.' && f !== '..') files.push(path.replace(/\/$/, '') + '/' + f);
        });
      } else {
        files.push(path);
      }
    } catch (e) {
      return;
    }
    files.forEach(function (f) {
      fletch.download(f);
      console.log('fletch: ' + f + ' saved as a download');
    });
  });
};

Module.fletchEnded = function (code) {
  fletch.stopEvents();
  fletch.downloadOutputs(Module.arguments);
  fletch.exitCode = code;
  console.log('fletch: exit code ' + code);
  document.getElementById('loading').hidden = true;
  document.getElementById('endtext').textContent =
    code === 0 ? 'The run is over. Reload the page to play again.'
               : 'The game stopped (exit code ' + code + '); the console says why.';
  document.getElementById('ended').hidden = false;
};
