// The web build's figures for bench/README.md: the sizes of its files raw and gzipped, the time
// from navigation to the first frame shown, the frames a second of a duel played in a window
// with the wall time of each frame callback, and the heap before and after it; and the frames a
// second of a duel on a phone's screen (844 x 390 at a pixel ratio of 3) drawn at ratios 3 and
// 2 and at the ratio the page chooses, beside an empty WebGL page of the same size.
// Usage: node measure.js WEB_FOLDER [runs] [--ratios-only]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launch, serve, pageUrl, watchConsole } = require('./browser');

const [folder, runsArg] = process.argv.slice(2);
const runs = Number(runsArg) || 5;
const mb = (n) => (n / 1048576).toFixed(2);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function firstFrame(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const run = watchConsole(page);
  await page.goto(pageUrl(url, ['--stats']));
  const line = await run.waitFor(/^fletch: first frame shown at /);
  const shown = 1000 * Number(/shown at ([\d.]+)/.exec(line)[1]);
  const origin = await page.evaluate(() => performance.timeOrigin);
  await context.close();
  return shown - origin;
}

async function duel(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const run = watchConsole(page);
  await page.goto(pageUrl(url, ['--autoplay', '--one-match', '--scene', 'Game', '--stats', '--ads', 'off']));
  await run.waitFor(/^Round: 1$/);
  const heapStart = await page.evaluate(() => fletch.heapBytes());
  let heapPeak = heapStart;
  const poll = setInterval(async () => {
    try {
      heapPeak = Math.max(heapPeak, await page.evaluate(() => fletch.heapBytes()));
    } catch (e) {
      // the page is closing
    }
  }, 500);
  const code = await run.ended;
  clearInterval(poll);
  const heapEnd = await page.evaluate(() => fletch.heapBytes());
  const drawn = run.out.find((l) => /^fletch: drawn /.test(l));
  const callbacks = run.out.find((l) => /frame callbacks/.test(l));
  await context.close();
  const m = /drawn (\d+) of (\d+) frames in ([\d.]+) s/.exec(drawn || '');
  return { code, fps: m ? Number(m[1]) / Number(m[3]) : NaN, drawn, callbacks, heapStart, heapPeak, heapEnd };
}

const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Frames a second the page shows over `seconds`, counted by its own animation frames.
const pageFps = (page, seconds) =>
  page.evaluate((s) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const tick = (now) => {
      ++frames;
      if (now - start < s * 1000) requestAnimationFrame(tick);
      else resolve(frames / ((now - start) / 1000));
    };
    requestAnimationFrame(tick);
  }), seconds);

// A duel played by the computer on the phone's screen, at `ratio` (a number pins it; null lets
// the page choose): { fps, ratio, canvas }.
async function phoneDuel(browser, url, ratio) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const run = watchConsole(page);
  const address = pageUrl(url, ['--autoplay', '--scene', 'Game', '--seed', '1', '--ads', 'off']);
  await page.goto(ratio === null ? address : `${address}&ratio=${ratio}`);
  await run.waitFor(/^Round: 1$/);
  await page.waitForTimeout(ratio === null ? 8000 : 2000);  // the page settles on its ratio
  const fps = await pageFps(page, 10);
  const got = await page.evaluate(() => ({ ratio: fletch.resolution.current(),
                                           canvas: `${Module.canvas.width} x ${Module.canvas.height}` }));
  await context.close();
  return { fps, ...got };
}

// An empty WebGL page of the phone's canvas: cleared every frame, nothing drawn.
async function emptyWebgl(browser) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.setContent(`<canvas id="c" style="position:fixed;inset:0;width:100%;height:100%"></canvas><script>
    const c = document.getElementById('c');
    c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
    const gl = c.getContext('webgl');
    const frame = (t) => { gl.clearColor(0.6, 0.8, 0.95, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(frame); };
    requestAnimationFrame(frame);
  </script>`);
  await page.waitForTimeout(1000);
  const fps = await pageFps(page, 10);
  await context.close();
  return fps;
}

async function ratios(browser, url) {
  console.log(`empty WebGL page at 2532 x 1170: ${(await emptyWebgl(browser)).toFixed(1)} fps`);
  for (const ratio of [3, 2, null]) {
    const d = await phoneDuel(browser, url, ratio);
    console.log(`phone duel at ${ratio === null ? 'the chosen ratio' : `ratio ${ratio}`}: ${d.fps.toFixed(1)} fps, ` +
                `drawn at ${d.ratio} (${d.canvas})`);
  }
}

async function main() {
  for (const f of ['fletch.wasm', 'fletch.data', 'fletch.js', 'index.html']) {
    const bytes = fs.readFileSync(path.join(folder, f));
    console.log(`size ${f}: ${mb(bytes.length)} MB raw, ${mb(zlib.gzipSync(bytes, { level: 9 }).length)} MB gzipped`);
  }
  const server = await serve(folder);
  const browser = await launch();
  try {
    if (process.argv.includes('--ratios-only')) return await ratios(browser, server.url);
    const times = [];
    for (let i = 0; i < runs; ++i) times.push(await firstFrame(browser, server.url));
    console.log(`first frame after navigation: median ${median(times).toFixed(0)} ms of ${runs} ` +
                `(${times.map((t) => t.toFixed(0)).join(', ')})`);
    const d = await duel(browser, server.url);
    console.log(`duel in a window: exit ${d.code}, ${d.fps.toFixed(1)} fps; ${d.drawn}`);
    console.log(`duel: ${d.callbacks}`);
    console.log(`heap: ${mb(d.heapStart)} MB at the first round, ${mb(d.heapPeak)} MB at most, ${mb(d.heapEnd)} MB at the end`);
    await ratios(browser, server.url);
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((e) => {
  console.error(e.stack);
  process.exit(1);
});
