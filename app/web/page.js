// The page's side of the game, run before the game's own JavaScript: the command line from the
// address, the game's log in the console (and its errors on the screen when it cannot go on),
// the loading bar, the preferences store in IndexedDB, the tab's life and the phone's
// orientation, what a tap starts (sound, full screen), the browser's Back, the screen's safe
// area, the drawing resolution, the offline copy, and the files a run writes.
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
// The game's error lines, and the last lines of its standard error: what a run that cannot go
// on shows on the screen.
fletch.errors = [];
fletch.lastErr = [];
Module.printErr = function (line) {
  if (/^(\[[^\]]*\] )?fletch: warning: /.test(line)) return console.warn(line);
  console.error(line);
  if (/^(\[[^\]]*\] )?fletch: error: /.test(line) && fletch.errors.length < 20) fletch.errors.push(line);
  fletch.lastErr.push(line);
  if (fletch.lastErr.length > 6) fletch.lastErr.shift();
};
// What stopped the run, in the game's words.
fletch.stopText = function () {
  return (fletch.errors.length ? fletch.errors : fletch.lastErr).join('\n') || 'no message';
};

// Covers the page with `text`: the game has stopped and says why.
fletch.showStopped = function (text) {
  document.getElementById('loading').hidden = true;
  document.getElementById('endtext').textContent = text;
  document.getElementById('ended').hidden = false;
};
// A fatal error of the runtime (an abort, a trap in the game's code) stops the game too.
Module.onAbort = function (what) {
  fletch.showStopped('The game stopped: ' + what);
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
        fletch.showStopped('The game could not load: ' + e);
      });
    return {};
  };
})();

// --- The preferences store: one IndexedDB object store of integers under string keys ---
// Read whole before the game starts; every update the game makes is applied to the stored
// values inside one readwrite transaction, which the browser runs one at a time across all
// tabs, so two tabs adding coins both keep theirs. The game's own code applies the update (the
// same code as on the desktop), handed the values as they are inside the transaction, through
// the game's heap.
//
// What is stored is checked as the desktop checks its file: a record that is no preference
// (a key that is not a string, a value that is not a 32-bit integer, one larger than the
// desktop's whole file may be) is moved to the database "fletch-aside", never deleted, with one
// warning naming its key; a database without the "prefs" store gets one; a database of another
// version is read as it is.
fletch.store = {
  name: 'fletch',
  asideName: 'fletch-aside',
  // Bytes the values may take as JSON: the desktop's limit on its file (the game says).
  limit: 1 << 20,
  values: {},  // as last seen stored
  atStart: {},  // as read before the game started
  db: null,
  problem: '',
  // The batch under way: 'running', then 'stored' with its result, or 'failed'.
  state: 'idle',
  result: '',
  // A batch kept while the database is opened again (another tab upgraded it).
  waiting: null,
  where: 'IndexedDB fletch/prefs',

  warn: function (text) { console.warn('fletch: warning: preferences store ' + this.where + ': ' + text); },

  // The key as a message quotes it: JSON, cut short.
  quote: function (key) {
    var text;
    try { text = JSON.stringify(key); } catch (e) { text = String(key); }
    if (text === undefined) text = String(key);
    return text.length > 42 ? text.slice(0, 40) + '..."' : text;
  },
  // Why a record is no preference, or '' for a sound one.
  fault: function (key, value) {
    if (typeof key !== 'string') return 'its key is not text';
    if (key.length > this.limit) return 'its key is longer than the whole store may be';
    if (typeof value === 'string')
      return value.length > this.limit ? 'its value is text longer than the whole store may be'
                                       : 'its value is text, not a 32-bit integer';
    if (typeof value !== 'number') return 'its value is ' + (value === null ? 'null' : 'of type ' + typeof value) + ', not a 32-bit integer';
    if (!Number.isInteger(value) || value < -2147483648 || value > 2147483647)
      return 'its value ' + value + ' is not a 32-bit integer';
    return '';
  },

  open: function (ready) {
    var self = this;
    try {
      if (typeof Module._fletch_store_limit === 'function') self.limit = Module._fletch_store_limit();
    } catch (e) {
      // the desktop's figure above stands
    }
    var done = false;
    function finish(problem) {
      if (done) return;
      done = true;
      if (problem) self.problem = String(problem);
      ready();
    }
    self.connect(function (db, problem) {
      if (!db) return finish(problem);
      self.readAll(db, function (values) {
        self.values = values;
        self.atStart = values;
        finish('');
      }, finish);
    });
  },

  // Opens the database at the version it has (a new one at 1), adding the "prefs" store
  // when it is missing; `then(db)` or `then(null, problem)`.
  connect: function (then) {
    var self = this, req;
    try {
      req = indexedDB.open(self.name);
    } catch (e) {
      return then(null, e);
    }
    req.onupgradeneeded = function () { req.result.createObjectStore('prefs'); };
    req.onerror = function () { then(null, req.error); };
    req.onsuccess = function () {
      var db = req.result;
      if (db.objectStoreNames.contains('prefs')) return then(self.adopt(db));
      // Added at the next version; whatever else the database holds stays.
      var version = db.version;
      db.close();
      self.warn('the database had no "prefs" store (version ' + version + '); made an empty one');
      var up;
      try {
        up = indexedDB.open(self.name, version + 1);
      } catch (e) {
        return then(null, e);
      }
      up.onupgradeneeded = function () {
        if (!up.result.objectStoreNames.contains('prefs')) up.result.createObjectStore('prefs');
      };
      up.onerror = function () { then(null, up.error); };
      // Another tab of an older page keeps the old version open; ours let go at once.
      up.onblocked = function () { self.warn('waiting for another tab of the game to let go of the store'); };
      up.onsuccess = function () { then(self.adopt(up.result)); };
    };
  },

  // Uses `db` from now on. Another tab that needs a new version gets it: this tab lets go and
  // opens it again.
  adopt: function (db) {
    var self = this;
    self.db = db;
    db.onversionchange = function () {
      db.close();
      if (self.db === db) self.db = null;
      setTimeout(function () {
        self.connect(function (again, problem) {
          if (!again) self.problem = String(problem);
          var ops = self.waiting;
          self.waiting = null;
          if (ops !== null) self.commit(ops);
        });
      }, 50);
    };
    return db;
  },

  // The sound records of the store: `then(values)`. The others are moved aside once the game
  // has its values.
  readAll: function (db, then, failed) {
    var self = this, tx, read = {}, bad = [];
    try {
      tx = db.transaction('prefs', 'readonly');
    } catch (e) {
      return failed(e);
    }
    self.soundValues(tx.objectStore('prefs'), true, function (values, b) {
      read = values;
      bad = b;
    });
    tx.onabort = tx.onerror = function () { failed(tx.error || 'the read was aborted'); };
    tx.oncomplete = function () {
      then(read);
      if (bad.length === 0) return;
      self.putAside(bad, function (kept) {
        if (!kept || !self.db) return;
        // Each record goes from the store only once its copy is kept, and only if it is still
        // the bad one (the game may have stored a sound value under its key since).
        var store = self.db.transaction('prefs', 'readwrite').objectStore('prefs');
        bad.forEach(function (b) {
          var now = store.get(b.key);
          now.onsuccess = function () {
            if (now.result !== undefined && (b.fault ? self.fault(b.key, now.result) : now.result === b.value))
              store.delete(b.key);
          };
        });
      });
    };
  },

  // Walks `store`: `then(values, bad)`, the sound values and the records that are not (each
  // warned of when `warn`). Values over the limit all together are bad, as the desktop's
  // oversized file is.
  soundValues: function (store, warn, then) {
    var self = this, values = {}, bad = [], bytes = 2, req;
    req = store.openCursor();
    req.onsuccess = function () {
      var cursor = req.result;
      if (cursor) {
        var fault = self.fault(cursor.key, cursor.value);
        if (fault) {
          bad.push({ key: cursor.key, value: cursor.value, fault: fault });
        } else {
          values[cursor.key] = cursor.value;
          bytes += JSON.stringify(cursor.key).length + String(cursor.value).length + 2;
        }
        return cursor.continue();
      }
      if (bytes > self.limit) {
        Object.keys(values).forEach(function (k) {
          bad.push({ key: k, value: values[k], fault: '' });
        });
        values = {};
        if (warn) self.warn('its values are larger than ' + (self.limit >> 20) + ' MiB; moved aside to IndexedDB ' +
                            self.asideName + ', starting with empty preferences');
      }
      if (warn)
        bad.forEach(function (b) {
          if (b.fault) self.warn('dropped the record ' + self.quote(b.key) + ': ' + b.fault + ' (kept in IndexedDB ' + self.asideName + ')');
        });
      then(values, bad);
    };
  },

  // Copies records into the database "fletch-aside" (its store "records", one entry each with
  // the time); `done(true)` once they are kept there.
  putAside: function (records, done) {
    var name = this.asideName;
    function write(db) {
      var tx;
      try {
        tx = db.transaction('records', 'readwrite');
      } catch (e) {
        db.close();
        return done(false);
      }
      var at = new Date().toISOString();
      records.forEach(function (r) {
        tx.objectStore('records').add({ key: r.key, value: r.value, fault: r.fault, at: at });
      });
      tx.oncomplete = function () { db.close(); done(true); };
      tx.onabort = tx.onerror = function () { db.close(); done(false); };
    }
    // At whatever version it has, given its store at the next one when it lacks it.
    function open(version) {
      var req;
      try {
        req = version ? indexedDB.open(name, version) : indexedDB.open(name);
      } catch (e) {
        return done(false);
      }
      req.onupgradeneeded = function () {
        if (!req.result.objectStoreNames.contains('records'))
          req.result.createObjectStore('records', { autoIncrement: true });
      };
      req.onerror = function () { done(false); };
      req.onsuccess = function () {
        var db = req.result;
        if (db.objectStoreNames.contains('records')) return write(db);
        var next = db.version + 1;
        db.close();
        if (version) return done(false);
        open(next);
      };
    }
    open(0);
  },

  // The game's code applied to `request` (text) through the heap: its answer, parsed.
  apply: function (request) {
    var size = lengthBytesUTF8(request) + 1;
    var at = _malloc(size);
    if (!at) return { error: 'no memory for the store\'s batch of ' + size + ' bytes' };
    try {
      stringToUTF8(request, at, size);
      return JSON.parse(UTF8ToString(Module._fletch_store_apply(at, size - 1)));
    } finally {
      _free(at);
    }
  },

  // Applies the game's batch of updates (JSON) in one transaction; the game asks for the
  // outcome with poll().
  commit: function (ops) {
    var self = this;
    self.state = 'running';
    if (!self.db) {
      if (self.waiting !== null || !self.problem) {
        // Opened again in a moment (another tab upgraded the database).
        self.waiting = ops;
        return;
      }
      self.state = 'failed';
      self.result = self.problem || 'no IndexedDB';
      return;
    }
    var tx, applied = null;
    try {
      tx = self.db.transaction('prefs', 'readwrite');
    } catch (e) {
      self.state = 'failed';
      self.result = String(e);
      return;
    }
    var store = tx.objectStore('prefs');
    // Records that are no preferences (another page's) are left as they are.
    self.soundValues(store, false, function (now) {
      applied = self.apply(JSON.stringify({ values: now, ops: JSON.parse(ops) }));
      if (applied.error) return tx.abort();
      for (var k in applied.changed) store.put(applied.changed[k], k);
    });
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

// --- What a tap starts: the sound, full screen and the landscape lock, the Back guard ---
// Browsers let a page start its sound only inside the handler of a gesture: a touch's end, a
// pointer's release, a click or a key (a touch's start does not count, and SDL asks on that
// one). So every gesture tries until the sound runs, and again whenever the browser has
// stopped it (a phone call, the tab sent away).
(function () {
  function resumeSound() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running' && ctx.state !== 'closed' && ctx.resume)
      ctx.resume().catch(function () {});
  }
  var first = true;
  function gesture(e) {
    resumeSound();
    if (!first || !running) return;
    first = false;
    fletch.back.arm();
    // A phone player gets the whole screen, held sideways, where the browser allows it; the
    // game goes on as it is if it refuses.
    var touch = e.type === 'touchend' || e.pointerType === 'touch' ||
                window.matchMedia('(pointer: coarse)').matches;
    if (touch && !fletch.standalone()) fletch.fullScreen();
  }
  var running = false;
  ['touchend', 'pointerup', 'mouseup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, gesture, true);
  });
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () { running = true; });
})();

// Whether the page runs as an installed app (the manifest's full screen or standalone).
fletch.standalone = function () {
  return window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches ||
         navigator.standalone === true;
};

fletch.fullScreen = function () {
  var root = document.documentElement;
  var ask = root.requestFullscreen || root.webkitRequestFullscreen;
  if (!ask || document.fullscreenElement) return;
  var asked;
  try {
    asked = ask.call(root, { navigationUI: 'hide' });
  } catch (e) {
    return;
  }
  Promise.resolve(asked)
    .then(function () {
      console.log('page: full screen');
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    })
    .then(function () {}, function (e) { console.log('page: full screen or landscape refused (' + e.name + ')'); });
};

// The browser's Back (and a phone's back gesture) is the game's Back, as Escape is on the
// desktop: it closes a full-screen advert, pauses or resumes a match and leaves the armoury.
// Where the game takes no Back (the menu), it leaves the page. A page can only hear Back by
// keeping one entry of its own on top of the history: pushed at the first gesture (entries
// pushed without one are skipped by Back), pushed again after each Back the game takes.
fletch.back = {
  armed: false,
  arm: function () {
    if (this.armed || !window.history || !history.pushState) return;
    this.armed = true;
    history.pushState({ fletch: 'back' }, '');
  },
};
window.addEventListener('popstate', function () {
  var back = fletch.back;
  if (!back.armed) return;
  back.armed = false;
  // The game says whether its last frame would take a Back.
  if (typeof Module._fletch_back === 'function' && Module._fletch_back()) {
    console.log('page: Back to the game');
    back.arm();
  } else {
    console.log('page: Back leaves the page');
    history.back();
  }
});

// --- The safe area: the part of the screen no notch, rounded corner or home bar hides ---
// CSS knows it (env(safe-area-inset-*)); the game holds its HUD and buttons inside it.
(function () {
  var probe = document.createElement('div');
  probe.id = 'safe';
  probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
      'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  var told = '', running = false;
  function tell() {
    // The game's functions exist before the game does: it is told once it runs.
    if (!running) return;
    if (!document.body.contains(probe)) document.body.appendChild(probe);
    var css = getComputedStyle(probe), w = window.innerWidth || 1, h = window.innerHeight || 1;
    var px = function (v) { return parseFloat(v) || 0; };
    var l = px(css.paddingLeft) / w, r = px(css.paddingRight) / w, t = px(css.paddingTop) / h, b = px(css.paddingBottom) / h;
    var now = [l, b, r, t].join(' ');
    if (now === told) return;
    Module._fletch_safe_area(l, b, r, t);
    told = now;
  }
  window.addEventListener('resize', tell);
  if (screen.orientation) screen.orientation.addEventListener('change', tell);
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    running = true;
    tell();
  });
})();

// --- The drawing resolution: the highest pixel ratio that holds the frame rate ---
// A phone's screen at a ratio of 3 has 2.25 times the pixels of one at 2 for a picture a
// player can hardly tell apart, and fills them at half the frame rate. The game draws at no
// more than 2, and steps down (to 1 at the least) while frames come late: more than a quarter
// of them over 1.5 refresh periods for two seconds running.
// index.html?ratio=N draws at N (never more than the screen's own) and holds it there: for
// measuring.
fletch.resolution = {
  cap: 2,
  ratio: Math.min(window.devicePixelRatio || 1, 2),
  pinned: false,
  floor: 1,
  step: 0.25,
  // The ratio SDL sizes the canvas by.
  current: function () { return Math.min(window.devicePixelRatio || 1, this.ratio); },
  lower: function (why) {
    if (this.pinned) return;
    var next = Math.max(this.floor, Math.round((this.current() - this.step) * 4) / 4);
    if (next >= this.current()) return;
    this.ratio = next;
    console.log('page: drawing at a pixel ratio of ' + next + ' (' + why + ')');
    // SDL takes the new ratio on a resize.
    window.dispatchEvent(new Event('resize'));
  },
};
(function () {
  var pin = Number(new URLSearchParams(window.location.search).get('ratio'));
  if (pin >= 0.5 && pin <= 4) {
    fletch.resolution.ratio = pin;
    fletch.resolution.pinned = true;
  }
})();
(function () {
  var res = fletch.resolution, last = 0, frames = [], since = 0, late = 0, refresh = 1000 / 60;
  function tick(now) {
    if (last && !document.hidden) {
      var dt = now - last;
      frames.push(dt);
      // The display's own period: the shortest frames of the last second.
      if (frames.length > 60) frames.shift();
      var sorted = frames.slice().sort(function (a, b) { return a - b; });
      refresh = Math.max(4, sorted[Math.floor(sorted.length / 10)] || refresh);
      if (dt > 1.5 * refresh && dt < 250) ++late;
      if (now - since >= 2000) {
        var count = frames.length;
        if (count >= 30 && late > count / 4) res.lower(late + ' of the last ' + count + ' frames late');
        since = now;
        late = 0;
      }
    } else {
      since = now;
      late = 0;
    }
    last = now;
    requestAnimationFrame(tick);
  }
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    if (!/(^|\s)--headless(\s|=|$)/.test(Module.arguments.join(' '))) requestAnimationFrame(tick);
  });
})();

// --- The offline copy: a service worker keeps this build's files (see app/web/sw.js) ---
// Registered once the game runs, so its copy is made from the files this visit fetched.
if ('serviceWorker' in navigator) {
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    navigator.serviceWorker.register('sw.js').then(
      function () {},
      function (e) { console.warn('fletch: warning: no offline copy: ' + e); });
  });
}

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
  fletch.showStopped(code === 0 ? 'The run is over. Reload the page to play again.'
                                : 'The game stopped (exit code ' + code + '):\n' + fletch.stopText());
};
