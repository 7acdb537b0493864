// The web build's figures for bench/README.md: the sizes of its files raw and gzipped, the time
// from navigation to the first frame shown, the frames a second of a duel played in a window
// with the wall time of each frame callback, and the heap before and after it.
// Usage: node measure.js WEB_FOLDER [runs]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launch, serve, pageUrl, watchConsole } = require('./browser');

const [folder, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 5);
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

async function main() {
  for (const f of ['fletch.wasm', 'fletch.data', 'fletch.js', 'index.html']) {
    const bytes = fs.readFileSync(path.join(folder, f));
    console.log(`size ${f}: ${mb(bytes.length)} MB raw, ${mb(zlib.gzipSync(bytes, { level: 9 }).length)} MB gzipped`);
  }
  const server = await serve(folder);
  const browser = await launch();
  try {
    const times = [];
    for (let i = 0; i < runs; ++i) times.push(await firstFrame(browser, server.url));
    console.log(`first frame after navigation: median ${median(times).toFixed(0)} ms of ${runs} ` +
                `(${times.map((t) => t.toFixed(0)).join(', ')})`);
    const d = await duel(browser, server.url);
    console.log(`duel in a window: exit ${d.code}, ${d.fps.toFixed(1)} fps; ${d.drawn}`);
    console.log(`duel: ${d.callbacks}`);
    console.log(`heap: ${mb(d.heapStart)} MB at the first round, ${mb(d.heapPeak)} MB at most, ${mb(d.heapEnd)} MB at the end`);
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((e) => {
  console.error(e.stack);
  process.exit(1);
});
