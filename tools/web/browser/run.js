// Runs the web build like the desktop executable: the arguments go to the page, the game's
// standard output comes back on standard output, its warnings and errors on standard error,
// and the exit code is the game's. Each run has a fresh browser profile (an empty store).
// Usage: node run.js WEB_FOLDER [fletch arguments...]
'use strict';
const { launch, serve, pageUrl, watchConsole } = require('./browser');

async function main() {
  const [folder, ...args] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node run.js WEB_FOLDER [fletch arguments...]');
    return 2;
  }
  const server = await serve(folder);
  const browser = await launch();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
    const run = watchConsole(page);
    await page.goto(pageUrl(server.url, args));
    const code = await run.ended;
    for (const line of run.out) process.stdout.write(line + '\n');
    for (const line of run.err) process.stderr.write(line + '\n');
    return code;
  } finally {
    await browser.close();
    server.stop();
  }
}

main().then(
  (code) => process.exit(code),
  (e) => {
    console.error(`fletch: error: the browser run failed: ${e.message}`);
    process.exit(1);
  },
);
