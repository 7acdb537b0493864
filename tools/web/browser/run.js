// Runs the web build like the desktop executable: the arguments go to the page, the game's
// standard output comes back on standard output, its warnings and errors on standard error,
// and the exit code is the game's. Each run has a fresh browser profile (an empty store).
// Usage: node run.js WEB_FOLDER [fletch arguments...]
'use strict';
const { pageUrl, watchConsole, withBrowser, runCommand } = require('./browser');

async function main() {
  const [folder, ...args] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node run.js WEB_FOLDER [fletch arguments...]');
    return 2;
  }
  return withBrowser(folder, async (browser, server) => {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
    const run = watchConsole(page);
    await page.goto(pageUrl(server.url, args));
    const code = await run.ended;
    for (const line of run.out) process.stdout.write(line + '\n');
    for (const line of run.err) process.stderr.write(line + '\n');
    return code;
  });
}

runCommand(main);
