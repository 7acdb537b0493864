// A picture of the page as a player sees it: the web build in headless Chromium at a screen's
// shape, pixel ratio and pointer, some seconds after the page opened (the README's pictures of
// the browser version are taken with it). Each run has a fresh browser profile (an empty store).
// Usage: node shot.js WEB_FOLDER OUT.png WIDTHxHEIGHT[@RATIO] [touch] SECONDS [fletch arguments...]
'use strict';
const { pageUrl, watchConsole, withBrowser, runCommand } = require('./browser');

function usage(why) {
  console.error(`fletch: error: ${why}`);
  console.error('usage: tools/web/shot OUT.png WIDTHxHEIGHT[@RATIO] [touch] SECONDS [fletch arguments...]');
  return 2;
}

async function main() {
  const [folder, out, shape, ...rest] = process.argv.slice(2);
  if (!out || !shape) return usage('an output file and a shape are needed');
  const m = /^(\d+)x(\d+)(?:@(\d+(?:\.\d+)?))?$/.exec(shape);
  if (!m) return usage(`the shape "${shape}" is not WIDTHxHEIGHT or WIDTHxHEIGHT@RATIO`);
  const touch = rest[0] === 'touch';
  if (touch) rest.shift();
  const seconds = Number(rest.shift());
  if (!(seconds >= 0)) return usage('the seconds to wait must be a number, 0 or more');
  return withBrowser(folder, async (browser, server) => {
    const context = await browser.newContext({
      viewport: { width: Number(m[1]), height: Number(m[2]) },
      deviceScaleFactor: m[3] ? Number(m[3]) : 1,
      isMobile: touch,
      hasTouch: touch,
    });
    const page = await context.newPage();
    const run = watchConsole(page);
    await page.goto(pageUrl(server.url, rest));
    await page.waitForTimeout(seconds * 1000);
    await page.screenshot({ path: out });
    for (const line of run.err) process.stderr.write(line + '\n');
    console.log(`fletch: the page at ${shape}${touch ? ' by touch' : ''} after ${seconds} s is in ${out}`);
    return 0;
  });
}

runCommand(main);
