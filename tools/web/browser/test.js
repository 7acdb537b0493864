// The web build played in headless Chromium: a seeded bot duel logs what the desktop build
// logs, a throw by mouse and one by touch, the canvas at the page's size and pixel ratio, the
// coins kept across a reload and between two tabs, a hidden tab pausing the match, a lost WebGL
// context pausing it and the duel drawn again once it is back, an upright
// phone covered by its notice, sound after the first tap (by mouse, and by touch alone) and
// its switch, MORE GAMES in a new tab, a screenshot fetched as a download, the game served
// gzipped to a browser that takes it; the offline copy (a second visit, no network, a new
// build), the manifest, full screen at the first tap, the browser's Back, broken stores and
// two updates in one frame, a run that cannot start, the pixel ratio that follows the frame
// time, and the safe area.
// Usage: node test.js WEB_FOLDER DESKTOP_FLETCH [test name substring]
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { launch, serve, pageUrl, watchConsole } = require('./browser');

const [folder, desktop, only] = process.argv.slice(2);
const duelArgs = (seed) =>
  ['--headless', '--fast', '--autoplay', '--one-match', '--scene', 'Game', '--seed', String(seed),
   '--seconds', '600'];

const tests = [];
const test = (name, body) => tests.push({ name, body });

let browser, server;

// A fresh profile (its own store) with a page on it.
async function newPage(options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...options });
  const page = await context.newPage();
  return { context, page, run: watchConsole(page) };
}

// The page's store as IndexedDB holds it now.
function storedValues(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const req = indexedDB.open('fletch');
        req.onerror = () => reject(String(req.error));
        req.onsuccess = () => {
          const store = req.result.transaction('prefs', 'readonly').objectStore('prefs');
          const keys = store.getAllKeys(), vals = store.getAll();
          vals.onsuccess = () => {
            const out = {};
            keys.result.forEach((k, i) => (out[k] = vals.result[i]));
            req.result.close();
            resolve(out);
          };
        };
      }),
  );
}

// The desktop build's standard output for `args`, line by line.
function desktopLines(args) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'fletch-web-test-'));
  try {
    const out = execFileSync(desktop, [...args, '--data-dir', data], {
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    return out.toString().split('\n').filter((l) => l.length > 0);
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// Presses at `from`, drags to `to` over a few frames and lets go, by mouse or by touch.
async function dragThrow(page, from, to, touch) {
  const steps = 20;
  const at = (i) => ({ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
  if (!touch) {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= steps; ++i) {
      await page.mouse.move(at(i).x, at(i).y);
      await page.waitForTimeout(16);
    }
    await page.waitForTimeout(200);
    await page.mouse.up();
    return;
  }
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(at(i)) });
    await page.waitForTimeout(16);
  }
  await page.waitForTimeout(200);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// A match in a window, waiting until the player may throw: the camera has shown the rival
// and come back to them (about 8.5 s).
async function playerTurn(page, run, seed) {
  await page.goto(pageUrl(server.url, ['--scene', 'Game', '--seed', String(seed), '--ads', 'off']));
  await run.waitFor(/^Round: 1$/);
  await page.waitForTimeout(9500);
}

// Headless Chromium keeps every tab visible (a tab in front of another, or a minimised
// window, changes nothing), so the page is told as a browser tells it: document.hidden and a
// visibilitychange event.
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Compares two screenshots (PNG) in the page's own decoder: the share of pixels from row
// `fromRow` down where a channel differs by more than `tolerance`, and the number of colours
// in `b`.
function compareShots(page, a, b, fromRow = 0, tolerance = 40) {
  return page.evaluate(async ([pa, pb, row, tol]) => {
    const decode = async (b64) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, shot] = [(await decode(pa)).data, await decode(pb)];
    const y = shot.data, from = row * 4 * shot.width;
    let differ = 0;
    const colours = new Set();
    for (let i = 0; i < y.length; i += 4) {
      colours.add((y[i] << 16) | (y[i + 1] << 8) | y[i + 2]);
      if (i >= from && (Math.abs(x[i] - y[i]) > tol || Math.abs(x[i + 1] - y[i + 1]) > tol ||
                        Math.abs(x[i + 2] - y[i + 2]) > tol)) ++differ;
    }
    return { differ: differ / ((y.length - from) / 4), colours: colours.size };
  }, [a.toString('base64'), b.toString('base64'), fromRow, tolerance]);
}

test('a seeded duel logs line for line what the desktop build logs', async () => {
  for (const seed of [1, 2]) {
    const { context, page, run } = await newPage();
    await page.goto(pageUrl(server.url, duelArgs(seed)));
    assert.strictEqual(await run.ended, 0, `seed ${seed}: ${run.err.join('\n')}`);
    const want = desktopLines(duelArgs(seed));
    assert.ok(want.includes('Game Is Finished'), `seed ${seed}: the desktop duel did not finish`);
    assert.deepStrictEqual(run.out, want, `seed ${seed}`);
    await context.close();
  }
});

test('a throw by mouse', async () => {
  const { context, page, run } = await newPage();
  await playerTurn(page, run, 3);
  const before = run.all.length;
  await dragThrow(page, { x: 640, y: 360 }, { x: 470, y: 520 }, false);
  await run.waitFor(/^shootPower: /, 5000);
  assert.ok(run.all.slice(before).some((l) => /^icp: /.test(l)), 'the press was not seen');
  await context.close();
});

test('a throw by touch on a phone, the canvas at its size and at a pixel ratio of at most 2', async () => {
  const { context, page, run } = await newPage({
    viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  await playerTurn(page, run, 3);
  // At the ratio the page draws at: 2 at most, less if this machine's frames come late.
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, ratio: fletch.resolution.current() };
  });
  assert.ok(canvas.ratio >= 1 && canvas.ratio <= 2, `ratio ${canvas.ratio}`);
  assert.deepStrictEqual(canvas, { w: Math.floor(844 * canvas.ratio), h: Math.floor(390 * canvas.ratio),
                                   cssW: 844, cssH: 390, ratio: canvas.ratio });
  assert.ok(await page.evaluate(() => document.getElementById('upright').hidden),
            'the notice covers a phone held sideways');
  await dragThrow(page, { x: 422, y: 195 }, { x: 310, y: 300 }, true);
  await run.waitFor(/^shootPower: /, 5000);
  // The page follows a new size.
  await page.setViewportSize({ width: 740, height: 360 });
  await page.waitForFunction(() => document.getElementById('canvas').width ===
                             Math.floor(740 * fletch.resolution.current()));
  await context.close();
});

test('the coins stay after a reload', async () => {
  const { context, page, run } = await newPage();
  await page.goto(pageUrl(server.url, duelArgs(1)));
  assert.strictEqual(await run.ended, 0, run.err.join('\n'));
  const coins = (await storedValues(page)).PlayerCoins;
  assert.ok(coins > 0, `a won duel stores coins, got ${coins}`);
  const again = watchConsole(page);
  await page.goto(pageUrl(server.url, ['--headless', '--seconds', '0.5']));
  assert.strictEqual(await again.ended, 0);
  // What the game read before its first scene.
  assert.strictEqual(await page.evaluate(() => fletch.store.atStart.PlayerCoins), coins);
  await context.close();
});

test('two tabs on one store keep both tabs\' coins', async () => {
  const one = await newPage();
  await one.page.goto(pageUrl(server.url, duelArgs(1)));
  assert.strictEqual(await one.run.ended, 0);
  const single = (await storedValues(one.page)).PlayerCoins;
  await one.context.close();

  const { context, page, run } = await newPage();
  const other = await context.newPage();
  const otherRun = watchConsole(other);
  await Promise.all([page.goto(pageUrl(server.url, duelArgs(1))),
                     other.goto(pageUrl(server.url, duelArgs(1)))]);
  assert.strictEqual(await run.ended, 0);
  assert.strictEqual(await otherRun.ended, 0);
  assert.strictEqual((await storedValues(page)).PlayerCoins, 2 * single);
  await context.close();
});

test('the store\'s batch is applied to the values as stored; a bad one is refused whole', async () => {
  const { context, page, run } = await newPage();
  await page.goto(pageUrl(server.url, ['--headless', '--seconds', '0.2']));
  assert.strictEqual(await run.ended, 0);
  const op = (kind, key, value, bit = 0, bitsKey = '') => ({ kind, key, value, bitsKey, bit, ticket: 1 });
  const cases = [
    // add 3 to 5; the larger of 2 and 7; bit 4 into 1
    [{ values: { C: 5, B: 7, O: 1 }, ops: [op(1, 'C', 3), op(2, 'B', 2), op(3, 'O', 0, 4)] },
     { changed: { C: 8, O: 17 }, values: { B: 7, C: 8, O: 17 }, outcomes: [0, 0, 0] }],
    // a purchase of 10 with 8 coins is refused, one of 5 goes through
    [{ values: { C: 8 }, ops: [op(4, 'C', 10, 2, 'W'), op(4, 'C', 5, 2, 'W')] },
     { changed: { C: 3, W: 4 }, values: { C: 3, W: 4 }, outcomes: [1, 0] }],
    // a value that is no integer is left alone
    [{ values: { C: 'x', D: 1 }, ops: [op(1, 'D', 1)] },
     { changed: { D: 2 }, values: { D: 2 }, outcomes: [0] }],
  ];
  const apply = (req) => page.evaluate((r) => fletch.store.apply(r), req);
  for (const [req, want] of cases) assert.deepStrictEqual(await apply(JSON.stringify(req)), want);
  for (const bad of ['not json', '{"ops": 3}',
                     JSON.stringify({ values: {}, ops: [op(1, 'C', 1), op(9, 'C', 1)] }),
                     JSON.stringify({ values: {}, ops: [op(3, 'C', 0, 40)] })]) {
    const got = await apply(bad);
    assert.ok(typeof got.error === 'string' && !got.changed, `${bad}: ${JSON.stringify(got)}`);
  }
  await context.close();
});

test('a hidden tab is the app in the background: the match pauses', async () => {
  const { context, page, run } = await newPage();
  await playerTurn(page, run, 1);
  assert.ok(!run.all.includes('Game is Paused...'));
  await setHidden(page, true);
  await run.waitFor(/^app: will enter background$/, 5000);
  await run.waitFor(/^Game is Paused\.\.\.$/, 5000);
  await setHidden(page, false);
  await run.waitFor(/^app: did enter foreground$/, 5000);
  await context.close();
});

test('a lost WebGL context pauses the match; given back, the duel is drawn again and goes on', async () => {
  const { context, page, run } = await newPage();
  await playerTurn(page, run, 1);
  const before = await page.screenshot();
  const lose = await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl');
    window.loseContext = gl && gl.getExtension('WEBGL_lose_context');
    return !!window.loseContext;
  });
  assert.ok(lose, 'the page draws with WebGL, which can be lost');
  const from = run.err.length;
  await page.evaluate(() => window.loseContext.loseContext());
  await run.waitFor(/^app: will enter background$/, 5000);
  await run.waitFor(/^Game is Paused\.\.\.$/, 5000);
  await page.waitForTimeout(1000);
  await page.evaluate(() => window.loseContext.restoreContext());
  await run.waitFor(/^renderer: the graphics context is back$/, 5000);
  await run.waitFor(/^app: did enter foreground$/, 5000);
  await page.waitForTimeout(500);
  // The pause screen over the duel, every picture and label of it made again.
  const paused = await compareShots(page, before, await page.screenshot());
  assert.ok(paused.colours > 1000 && paused.differ > 0.2,
            `the pause screen is drawn: ${JSON.stringify(paused)}`);
  await page.mouse.click(640, 273);  // RESUME at 1280 x 720
  await run.waitFor(/^Unpause$/, 5000);
  await page.waitForTimeout(500);
  // Below the sky, whose clouds drift and where the turn's notice fades, as it was.
  const resumed = await compareShots(page, before, await page.screenshot(), 300);
  assert.ok(resumed.differ < 0.005, `the duel is drawn as it was: ${JSON.stringify(resumed)}`);
  // The match goes on: the player throws.
  await dragThrow(page, { x: 640, y: 360 }, { x: 470, y: 520 }, false);
  await run.waitFor(/^shootPower: /, 5000);
  const said = run.err.slice(from).filter((l) => !/ScriptProcessorNode/.test(l));
  assert.deepStrictEqual(said, [], 'no warnings or errors while the context was away');
  await context.close();
});

test('a tab hidden and then its context lost goes to the background once, and comes back once both are over', async () => {
  const { context, page, run } = await newPage();
  await page.goto(pageUrl(server.url, ['--ads', 'off']));
  await run.waitFor(/^app: focus gained$/);
  const trips = () => run.all.filter((l) => /^app: (will enter background|did enter foreground)$/.test(l));
  // A lost context gives out no extensions: the one from before is kept.
  const lose = (how) => page.evaluate((h) => {
    if (h === 'lose') {
      window.loseContext =
          document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    } else {
      window.loseContext.restoreContext();
    }
  }, how);
  await setHidden(page, true);
  await lose('lose');
  await run.waitFor(/^renderer: the graphics context is lost$/, 5000);
  await setHidden(page, false);
  await page.waitForTimeout(300);
  assert.deepStrictEqual(trips(), ['app: will enter background'], 'still in the background');
  await lose('restore');
  await run.waitFor(/^renderer: the graphics context is back$/, 5000);
  await run.waitFor(/^app: did enter foreground$/, 5000);
  assert.deepStrictEqual(trips(), ['app: will enter background', 'app: did enter foreground']);
  await context.close();
});

test('an upright phone shows the notice: over a match it pauses, over the menu it only covers', async () => {
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const menu = await newPage(phone);
  await menu.page.goto(pageUrl(server.url, ['--ads', 'off']));
  await menu.run.waitFor(/^app: focus lost$/, 20000);
  assert.ok(!(await menu.page.evaluate(() => document.getElementById('upright').hidden)));
  await menu.page.waitForTimeout(500);
  assert.ok(!menu.run.all.includes('Game is Paused...'), 'the menu has no match to pause');
  await menu.context.close();

  const { context, page, run } = await newPage({ ...phone, viewport: { width: 844, height: 390 } });
  await playerTurn(page, run, 1);
  await page.setViewportSize({ width: 390, height: 844 });
  await run.waitFor(/^Game is Paused\.\.\.$/, 5000);
  assert.ok(!(await page.evaluate(() => document.getElementById('upright').hidden)));
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => document.getElementById('upright').hidden);
  await context.close();
});

test('sound starts at the first tap, and MORE GAMES opens the store page in a new tab', async () => {
  const { context, page, run } = await newPage();
  await page.goto(pageUrl(server.url, ['--ads', 'off']));
  await run.waitFor(/^app: focus gained$/);
  await page.waitForTimeout(3000);
  const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext.state);
  assert.strictEqual(await audio(), 'suspended', 'browsers keep sound off until a gesture');
  const request = context.waitForEvent('request', {
    predicate: (r) => r.url().startsWith('https://play.google.com/store/apps/details?id='),
    timeout: 5000,
  });
  const tab = context.waitForEvent('page', { timeout: 5000 });
  await page.mouse.click(640, 555);  // MORE GAMES at 1280 x 720
  await tab;
  await request;
  await run.waitFor(/^Opening https:\/\/play\.google\.com\/store\/apps\/details\?id=/, 2000);
  assert.strictEqual(await audio(), 'running');
  await context.close();
});

test('the sound switch on the pause screen turns the sound off, and the store keeps it', async () => {
  const { context, page, run } = await newPage();
  await page.goto(pageUrl(server.url, ['--scene', 'Game', '--ads', 'off']));
  await run.waitFor(/^Round: 1$/);
  await page.waitForTimeout(1500);
  await page.mouse.click(47, 45);  // the pause button at 1280 x 720
  await run.waitFor(/^Game is Paused\.\.\.$/, 5000);
  await page.waitForTimeout(500);
  await page.mouse.click(640, 516);  // SOUND
  await run.waitFor(/^Sound off$/, 5000);
  await page.waitForFunction(() => fletch.store.values.SoundMuted === 1);
  assert.strictEqual((await storedValues(page)).SoundMuted, 1);
  await context.close();
});

test('a screenshot of a web run is saved as a download', async () => {
  const { context, page, run } = await newPage({ acceptDownloads: true });
  const download = page.waitForEvent('download');
  await page.goto(pageUrl(server.url, ['--headless', '--scene', 'Game', '--seconds', '0.5',
                                       '--screenshot', 'shot.png']));
  assert.strictEqual(await run.ended, 0, run.err.join('\n'));
  const file = await (await download).path();
  const bytes = fs.readFileSync(file);
  assert.strictEqual(bytes.subarray(1, 4).toString(), 'PNG');
  assert.strictEqual((await download).suggestedFilename(), 'shot.png');
  await context.close();
});

// GETs `name` from the server with an Accept-Encoding of `accept`: { headers, body }.
function fetchRaw(name, accept) {
  return new Promise((resolve, reject) => {
    const headers = accept === null ? {} : { 'Accept-Encoding': accept };
    http.get(`${server.url}${name}`, { headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

test('COPY puts the daily\'s share line on the browser\'s clipboard, and CHALLENGE this page\'s ?duel= link', async () => {
  const { context, page, run } = await newPage();
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  await page.goto(pageUrl(server.url, ['--daily', '--date', '2027-01-04', '--seed', '1', '--autoplay', '--ads', 'off']));
  await run.waitFor(/^Game Is Finished$/, 120000);
  await page.waitForTimeout(2800);  // the results come to rest
  const won = run.all.includes('Enemy is dead...');
  // COPY and CHALLENGE side by side under the share line (CHALLENGE only after a win).
  await page.mouse.click(544, 490);
  await run.waitFor(/^Copied to the clipboard: "Fletch daily/, 5000);
  const line = await page.evaluate(() => navigator.clipboard.readText());
  assert.match(line, /^Fletch daily 2027-01-04: (won in|lost after) \d+ throws?, \d+ hits?/);
  assert.ok(run.all.includes(`Copied to the clipboard: "${line}"`), line);
  if (won) {
    await page.mouse.click(736, 490);
    await run.waitFor(/^Copied to the clipboard: "http/, 5000);
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.ok(link.startsWith(`${server.url}index.html?duel=1-`), link);
    // The friend's page plays it: "Beat N throws" and the first round, no refusal.
    const friend = await newPage();
    await friend.page.goto(link);
    await friend.run.waitFor(/^Round: 1$/);
    assert.ok(!friend.run.err.some((l) => /challenge link/.test(l)), friend.run.err.join('\n'));
    await friend.context.close();
  }
  // A link that is no link: one warning that quotes it, and the menu.
  const bad = await newPage();
  await bad.page.goto(`${server.url}index.html?duel=${encodeURIComponent('1-2-nonsense')}`);
  await bad.run.waitFor(/the challenge link "1-2-nonsense" is incomplete/);
  await bad.page.waitForTimeout(1500);
  assert.ok(!bad.run.all.includes('Round: 1'), 'no duel is played instead');
  await bad.context.close();
  await context.close();
});

test('the server sends the game gzipped to a browser that takes gzip, and as it is to one that does not', async () => {
  const cases = [
    ['gzip, deflate, br', true],  // as Chromium asks
    ['*', true],
    ['deflate, gzip;q=0.5', true],
    ['gzip;q=0', false],
    ['br', false],
    [null, false],  // no header: as it is
  ];
  for (const name of ['fletch.wasm', 'fletch.data', 'fletch.js', 'index.html']) {
    const raw = fs.readFileSync(path.join(folder, name));
    for (const [accept, gzip] of cases) {
      const what = `${name} for ${JSON.stringify(accept)}`;
      const got = await fetchRaw(name, accept);
      assert.strictEqual(got.headers.vary, 'Accept-Encoding', what);
      assert.strictEqual(Number(got.headers['content-length']), got.body.length, what);
      if (gzip) {
        assert.strictEqual(got.headers['content-encoding'], 'gzip', what);
        assert.strictEqual(Number(got.headers['x-decoded-length']), raw.length, what);
        assert.ok(got.body.length < raw.length, `${what}: ${got.body.length} of ${raw.length} bytes`);
        assert.ok(zlib.gunzipSync(got.body).equals(raw), `${what}: the same bytes once decoded`);
      } else {
        assert.strictEqual(got.headers['content-encoding'], undefined, what);
        assert.ok(got.body.equals(raw), what);
      }
    }
  }
  // The loading bar, fed gzip, counts the files' own bytes against their whole size from
  // its first figure on.
  const { context, page, run } = await newPage();
  await page.addInitScript(() => {
    window.statuses = [];
    new MutationObserver(() => {
      const el = document.getElementById('status');
      if (el && window.statuses[window.statuses.length - 1] !== el.textContent)
        window.statuses.push(el.textContent);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  await page.goto(pageUrl(server.url, ['--headless', '--seconds', '0.2']));
  assert.strictEqual(await run.ended, 0);
  const size = (name) => fs.statSync(path.join(folder, name)).size;
  const total = ((size('fletch.wasm') + size('fletch.data')) / 1048576).toFixed(1);
  const shown = (await page.evaluate(() => window.statuses)).filter((t) => /^Loading .* MB$/.test(t));
  assert.ok(shown.length > 0, 'the bar showed the download');
  for (const t of shown) assert.match(t, new RegExp(`^Loading [0-9.]+ of ${total.replace('.', '\\.')} MB$`));
  await context.close();
});

// A phone held sideways: 844 x 390 CSS pixels at a pixel ratio of 3, touch only.
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A tap by touch alone at `p` (CSS pixels), as a finger makes it.
async function touchTap(page, p) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await page.waitForTimeout(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

const audioState = (page) =>
  page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));

test('sound starts at the first touch, by touch alone in a fresh profile', async () => {
  const { context, page, run } = await newPage(phone);
  await page.goto(pageUrl(server.url, ['--ads', 'off']));
  await run.waitFor(/^app: focus gained$/);
  await page.waitForTimeout(1500);
  assert.strictEqual(await audioState(page), 'suspended', 'browsers keep sound off until a gesture');
  // On the sky, clear of every button.
  await touchTap(page, { x: 80, y: 30 });
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 3000 })
    .catch(() => {});
  assert.strictEqual(await audioState(page), 'running', 'one tap by touch starts the sound');
  await context.close();
});

// The game's own files, as a visit asks for them.
const gameFiles = /^\/(index\.html|fletch\.js|fletch\.wasm|fletch\.data)?(\?|$)/;

// Resolves once `fn(arg)`, run in the page (it may return a promise), is true; fails after `ms`
// saying `why()`.
async function until(page, fn, arg, ms, why) {
  const end = Date.now() + ms;
  for (;;) {
    if (await page.evaluate(fn, arg).catch(() => false)) return;
    if (Date.now() > end) assert.fail(await why());
    await page.waitForTimeout(100);
  }
}

// Waits until the page's offline copy is whole: the service worker active, its cache made.
const offlineCopy = (page) =>
  page.evaluate(() => navigator.serviceWorker.ready.then(() => caches.keys()));

test('a second visit downloads no game file, and the game plays offline after the first', async () => {
  const { context, page, run } = await newPage();
  await page.goto(pageUrl(server.url, ['--headless', '--seconds', '0.2']));
  assert.strictEqual(await run.ended, 0);
  const caches = await offlineCopy(page);
  assert.strictEqual(caches.filter((c) => /^fletch-[0-9a-f]{16}$/.test(c)).length, 1, JSON.stringify(caches));
  const from = server.answers.length;
  const again = watchConsole(page);
  await page.goto(pageUrl(server.url, ['--headless', '--scene', 'Game', '--seconds', '0.5']));
  assert.strictEqual(await again.ended, 0, again.err.join('\n'));
  const fetched = server.answers.slice(from).filter((a) => gameFiles.test(a.path));
  assert.deepStrictEqual(fetched, [], 'the second visit asked the server for game files');
  // No network at all: the copy plays.
  await context.setOffline(true);
  const offline = watchConsole(page);
  await page.goto(pageUrl(server.url, duelArgs(1)));
  assert.strictEqual(await offline.ended, 0, offline.err.join('\n'));
  assert.ok(offline.out.includes('Game Is Finished'), 'the duel played to its end offline');
  await context.close();
});

test('a new build replaces the offline copy of the old one', async () => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'fletch-web-build-'));
  for (const f of fs.readdirSync(folder)) fs.copyFileSync(path.join(folder, f), path.join(copy, f));
  const other = await serve(copy);
  const { stamp } = require('../stamp.js');
  try {
    const { context, page, run } = await newPage();
    await page.goto(pageUrl(other.url, ['--headless', '--seconds', '0.2']));
    assert.strictEqual(await run.ended, 0);
    const before = await offlineCopy(page);
    assert.strictEqual(before.length, 1, JSON.stringify(before));
    // The next build: another page, another hash.
    const index = path.join(copy, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>Fletch</title>', '<title>Fletch, next build</title>'));
    const build = stamp(copy);
    assert.notStrictEqual(`fletch-${build}`, before[0]);
    // A visit plays the copy it has while the new one is made; then the old one is gone.
    await page.goto(pageUrl(other.url, ['--headless', '--seconds', '0.2']));
    await until(page, (want) => caches.keys().then((k) => k.length === 1 && k[0] === want), `fletch-${build}`,
                15000, async () => `caches: ${JSON.stringify(await page.evaluate(() => caches.keys()))}`);
    await page.goto(pageUrl(other.url, ['--headless', '--seconds', '0.2']));
    assert.strictEqual(await page.title(), 'Fletch, next build');
    await context.close();
  } finally {
    other.stop();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});

test('the manifest names the app, its icons and a landscape full screen', async () => {
  const { context, page, run } = await newPage();
  await page.goto(pageUrl(server.url, ['--headless', '--seconds', '0.2']));
  assert.strictEqual(await run.ended, 0);
  const href = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
  const manifest = await (await page.request.get(href)).json();
  assert.strictEqual(manifest.name, 'Fletch');
  assert.strictEqual(manifest.orientation, 'landscape');
  assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    assert.ok(icon, `an icon of ${size} px`);
    const bytes = fs.readFileSync(path.join(folder, icon.src));
    assert.deepStrictEqual([bytes.readUInt32BE(16), bytes.readUInt32BE(20)], [size, size], icon.src);
  }
  const touch = await page.evaluate(() => document.querySelector('link[rel=apple-touch-icon]').href);
  assert.strictEqual((await page.request.get(touch)).status(), 200);
  await context.close();
});

test('the first tap asks for full screen and the landscape lock; refused, the game goes on', async () => {
  for (const refuse of [false, true]) {
    const { context, page, run } = await newPage(phone);
    if (refuse)
      await page.addInitScript(() => {
        Element.prototype.requestFullscreen = () => Promise.reject(new DOMException('no', 'NotAllowedError'));
      });
    await playerTurn(page, run, 3);
    await touchTap(page, { x: 80, y: 200 });
    await run.waitFor(refuse ? /^page: full screen or landscape refused/ : /^page: full screen/, 3000);
    if (!refuse) assert.ok(await page.evaluate(() => document.fullscreenElement !== null));
    await page.waitForTimeout(500);
    await dragThrow(page, { x: 422, y: 195 }, { x: 310, y: 300 }, true);
    await run.waitFor(/^shootPower: /, 5000);
    await context.close();
  }
});

test('Back closes the advert and pauses and resumes a match; in the armoury it leaves it, on the menu the page', async () => {
  const { context, page, run } = await newPage();
  await page.goto(server.url + 'no-such-page');
  await page.goto(pageUrl(server.url, ['--scene', 'Game', '--seed', '1', '--ads', 'fast']));
  await run.waitFor(/^Round: 1$/);
  await page.waitForTimeout(1500);
  // A click on the sky (the opening pan takes no aim): the page's first gesture.
  await page.mouse.click(640, 200);
  const lines = (re) => run.all.filter((l) => re.test(l)).length;
  await page.goBack();
  await run.waitFor(/^Game is Paused\.\.\.$/, 3000);
  await run.waitFor(/^Interstitial$/, 3000);
  // The advert takes the next Back and closes; the match stays paused.
  await page.goBack();
  await run.waitFor(/^page: Back to the game$/, 3000);
  await page.waitForTimeout(500);
  assert.strictEqual(lines(/^Unpause$/), 0, 'the Back that closed the advert resumed the match');
  await page.goBack();
  await run.waitFor(/^Unpause$/, 3000);
  assert.ok(page.url().includes('index.html'), `still on the game: ${page.url()}`);

  await context.close();

  // The armoury, opened from another page of the site.
  const other = await newPage();
  await other.page.goto(server.url + 'no-such-page');
  await other.page.goto(pageUrl(server.url, ['--scene', 'Armoury', '--ads', 'off']));
  await other.run.waitFor(/^app: focus gained$/);
  await other.page.waitForTimeout(500);
  await other.page.mouse.click(20, 700);
  await other.page.goBack();
  await other.run.waitFor(/^page: Back to the game$/, 3000);
  await other.page.waitForTimeout(1500);  // the menu loads
  await other.page.goBack();
  await other.run.waitFor(/^page: Back leaves the page$/, 3000);
  await other.page.waitForURL(/no-such-page$/, { timeout: 5000 });
  await other.context.close();
});

// Opens the page's origin on a page of no game and runs `prepare` there (IndexedDB as a
// player's browser may hold it), then a run of `args`.
async function runOnStore(prepare, args, arg) {
  const { context, page, run } = await newPage();
  await page.goto(server.url + 'no-such-page');
  await page.evaluate(prepare, arg);
  await page.goto(pageUrl(server.url, args));
  return { context, page, run };
}

test('a store without its "prefs" object store gets one: the game starts, with one warning', async () => {
  const { context, page, run } = await runOnStore(() => new Promise((resolve) => {
    const req = indexedDB.open('fletch', 1);
    req.onupgradeneeded = () => req.result.createObjectStore('other');
    req.onsuccess = () => { req.result.close(); resolve(); };
  }), duelArgs(1));
  assert.strictEqual(await run.ended, 0, run.err.join('\n'));
  assert.deepStrictEqual(run.err.filter((l) => /prefs/.test(l)).length, 1, run.err.join('\n'));
  assert.match(run.err.join('\n'), /had no "prefs" store/);
  assert.ok((await storedValues(page)).PlayerCoins > 0, 'the coins are stored');
  await context.close();
});

test('a store at a newer version is read as it is', async () => {
  const { context, run } = await runOnStore(() => new Promise((resolve) => {
    const req = indexedDB.open('fletch', 7);
    req.onupgradeneeded = () => req.result.createObjectStore('prefs');
    req.onsuccess = () => {
      const tx = req.result.transaction('prefs', 'readwrite');
      tx.objectStore('prefs').put(77, 'PlayerCoins');
      tx.oncomplete = () => { req.result.close(); resolve(); };
    };
  }), ['--headless', '--seconds', '0.2']);
  assert.strictEqual(await run.ended, 0, run.err.join('\n'));
  assert.strictEqual(await context.pages()[0].evaluate(() => fletch.store.atStart.PlayerCoins), 77);
  assert.deepStrictEqual(run.err.filter((l) => !/Failed to load resource/.test(l)), []);
  await context.close();
});

// Writes `records` ([key, value] pairs, values built in the page from their description) into
// a fresh "prefs" store.
const storeHolding = (records) => new Promise((resolve) => {
  const req = indexedDB.open('fletch', 1);
  req.onupgradeneeded = () => req.result.createObjectStore('prefs');
  req.onsuccess = () => {
    const tx = req.result.transaction('prefs', 'readwrite');
    const make = (v) => (v && v.repeat ? 'x'.repeat(v.repeat) : v && v.keys ? null : v);
    for (const [k, v] of records) {
      if (v && v.keys) for (let i = 0; i < v.keys; ++i) tx.objectStore('prefs').put(i, `${k}${i}`);
      else tx.objectStore('prefs').put(make(v), k);
    }
    tx.oncomplete = () => { req.result.close(); resolve(); };
  };
});

// Run in the page: whether "fletch-aside" keeps `n` records (none while it does not exist).
const asideHolds = (n) =>
  indexedDB.databases().then((dbs) => !dbs.some((d) => d.name === 'fletch-aside') ? 0 :
    new Promise((resolve) => {
      const req = indexedDB.open('fletch-aside');
      req.onsuccess = () => {
        const db = req.result;
        if (!db.objectStoreNames.contains('records')) { db.close(); return resolve(0); }
        const count = db.transaction('records').objectStore('records').count();
        count.onsuccess = () => { db.close(); resolve(count.result); };
      };
    })).then((count) => count === n);

test('values that are no preferences are dropped one by one, each with a warning naming its key, and kept aside', async () => {
  const cases = [
    // [records, what the game reads, the keys warned of]
    [[['EnemySkill', 'hard'], ['PlayerCoins', 50], ['SoundMuted', 2.5], ['GAMEMODE', null], [7, 3]],
     { PlayerCoins: 50 }, ['"EnemySkill"', '"SoundMuted"', '"GAMEMODE"', '7']],
    // 5 MB of text: refused as the desktop refuses a file that large, and the page still plays.
    [[['Big', { repeat: 5 * 1048576 }], ['PlayerCoins', 10]], { PlayerCoins: 10 }, ['"Big"']],
  ];
  for (const [records, want, warned] of cases) {
    const { context, page, run } = await runOnStore(storeHolding, duelArgs(2), records);
    assert.strictEqual(await run.ended, 0, run.err.join('\n'));
    assert.deepStrictEqual(await page.evaluate(() => fletch.store.atStart), want);
    const warnings = run.err.filter((l) => /dropped the record/.test(l));
    assert.strictEqual(warnings.length, warned.length, warnings.join('\n'));
    for (const key of warned) assert.ok(warnings.some((w) => w.includes(`record ${key}:`)), `${key}: ${warnings}`);
    assert.ok(!run.err.some((l) => /out of bounds|starting with empty/.test(l)), run.err.join('\n'));
    // The coins of the duel went onto the sound ones; the bad records left the store.
    const stored = await storedValues(page);
    assert.ok(stored.PlayerCoins > want.PlayerCoins, JSON.stringify(stored));
    await until(page, asideHolds, warned.length, 3000, () => 'not kept aside');
    await page.waitForTimeout(300);
    const after = await storedValues(page);
    const left = records.map(([k]) => String(k)).filter((k) => k in after && !Number.isInteger(after[k]));
    assert.deepStrictEqual(left, [], 'bad records still in the store');
    await context.close();
  }
});

test('a store larger than the desktop\'s file may be is moved aside whole, starting empty with one warning', async () => {
  const { context, page, run } = await runOnStore(storeHolding, ['--headless', '--seconds', '0.2'],
                                                  [['Key', { keys: 80000 }]]);
  assert.strictEqual(await run.ended, 0, run.err.join('\n'));
  assert.deepStrictEqual(await page.evaluate(() => fletch.store.atStart), {});
  assert.strictEqual(run.err.filter((l) => /larger than 1 MiB/.test(l)).length, 1, run.err.join('\n'));
  await context.close();
});

test('two updates of one frame are both stored at once (a hunt\'s best score and its coins)', async () => {
  const { context, page, run } = await runOnStore(storeHolding,
    ['--headless', '--fast', '--scene', 'BirdHunt', '--autoplay', 'novice', '--one-match', '--seconds', '600'],
    [['GAMEMODE', 2]]);
  const start = Date.now();
  assert.strictEqual(await run.ended, 0, run.err.join('\n'));
  assert.deepStrictEqual(run.err.filter((l) => /not stored/.test(l)), []);
  const stored = await storedValues(page);
  assert.ok(stored.BirdHuntBestScore > 0 && stored.PlayerCoins > 0, JSON.stringify(stored));
  await context.close();
});

test('a run that cannot start says why on the screen', async () => {
  const { context, page, run } = await newPage();
  await page.goto(pageUrl(server.url, ['--no-such-flag']));
  assert.strictEqual(await run.ended, 2);
  const text = await page.evaluate(() => document.getElementById('ended').hidden ? '' :
                                           document.getElementById('endtext').textContent);
  // The game's own error line, and nothing of the usage that follows it.
  assert.match(text, /^The game stopped \(exit code 2\):\nfletch: error: [^\n]*--no-such-flag[^\n]*$/);
  await context.close();
});

test('a page too slow for its pixel ratio draws at a lower one, and the canvas follows', async () => {
  const { context, page, run } = await newPage(phone);
  await page.goto(pageUrl(server.url, ['--ads', 'off']));
  await run.waitFor(/^app: focus gained$/);
  const ratio = () => page.evaluate(() => fletch.resolution.current());
  const first = await ratio();
  assert.ok(first <= 2, `the page draws at ${first}`);
  // Every frame 40 ms late.
  await page.evaluate(() => {
    const slow = () => { const until = performance.now() + 40; while (performance.now() < until); requestAnimationFrame(slow); };
    requestAnimationFrame(slow);
  });
  await run.waitFor(/^page: drawing at a pixel ratio of /, 8000);
  const now = await ratio();
  assert.ok(now < first, `${now} after ${first}`);
  await page.waitForFunction((r) => document.getElementById('canvas').width === Math.floor(844 * r), now, { timeout: 3000 });
  await context.close();
});

test('the safe area reaches the game: the pause button moves clear of a notch', async () => {
  const shots = [];
  for (const insets of [null, { left: 47, right: 47, bottom: 21, top: 0 }]) {
    const { context, page, run } = await newPage(phone);
    if (insets) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    }
    await page.goto(pageUrl(server.url, ['--scene', 'Game', '--ads', 'off']));
    await run.waitFor(/^Round: 1$/);
    await page.waitForTimeout(500);
    shots.push(await page.screenshot({ clip: { x: 0, y: 0, width: 100, height: 80 } }));
    await context.close();
  }
  const { context, page } = await newPage();
  const diff = await compareShots(page, shots[0], shots[1]);
  assert.ok(diff.differ > 0.1, `the corner is drawn the same: ${JSON.stringify(diff)}`);
  await context.close();
});

test('at 844 x 390 a thumb finds the buttons: taps near the edges of NORMAL and of the pause button', async () => {
  const { context, page, run } = await newPage(phone);
  await page.goto(pageUrl(server.url, ['--ads', 'off']));
  await run.waitFor(/^app: focus gained$/);
  await page.waitForTimeout(1000);
  // NORMAL spans 46 CSS px from y 146 to 192 round x 372: near its top, where the old
  // 23-pixel button was not.
  await touchTap(page, { x: 372, y: 150 });
  await page.waitForFunction(() => fletch.store.values.EnemySkill === 1, null, { timeout: 3000 })
    .catch(() => assert.fail('the tap chose no level'));
  await context.close();

  const match = await newPage(phone);
  await playerTurn(match.page, match.run, 1);
  // The pause button spans 45 CSS px from the corner's 9 to 54.
  await touchTap(match.page, { x: 48, y: 48 });
  await match.run.waitFor(/^Game is Paused\.\.\.$/, 3000);
  await match.context.close();
});

async function main() {
  if (!folder || !desktop) {
    console.error('usage: node test.js WEB_FOLDER DESKTOP_FLETCH [test name substring]');
    return 2;
  }
  server = await serve(folder);
  browser = await launch();
  let failed = 0;
  try {
    for (const t of tests) {
      if (only && !t.name.includes(only)) continue;
      const start = Date.now();
      try {
        await t.body();
        console.log(`web test: ok   ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
      } catch (e) {
        ++failed;
        console.log(`web test: FAIL ${t.name}: ${e.message}`);
      }
    }
  } finally {
    await browser.close();
    server.stop();
  }
  console.log(failed ? `web test: ${failed} failed` : 'web test: every test passed');
  return failed ? 1 : 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error(`web test: ${e.stack}`);
  process.exit(1);
});
