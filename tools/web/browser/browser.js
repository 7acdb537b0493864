// Debian's Chromium, headless, driven through playwright-core (which never downloads a
// browser of its own), and the web build served on 127.0.0.1 for it.
'use strict';
const { spawn, execFileSync } = require('child_process');
const path = require('path');
const { chromium } = require('playwright-core');

// The Chromium on PATH (Debian's package puts it at /usr/bin/chromium).
function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) {
      // not this one
    }
  }
  throw new Error('no chromium on PATH: run tools/setup web');
}

// Launches headless Chromium. WebGL runs on SwiftShader, Chromium's software GL. Chromium's
// sandbox cannot start as root, so only then is it turned off.
async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// Serves `folder` on a free port of 127.0.0.1; resolves to { url, stop(), answers }, where
// `answers` collects what the server sent ({ method, path, status, bytes }).
function serve(folder) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(__dirname, '..', 'serve.js'), folder, '0', '--log'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let out = '', ready = false;
    const answers = [];
    child.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
    child.stdout.on('data', (d) => {
      out += d;
      let nl;
      while ((nl = out.indexOf('\n')) >= 0) {
        const line = out.slice(0, nl);
        out = out.slice(nl + 1);
        const a = /^answer: (\S+) (\S+) (\d+) (\d+) bytes$/.exec(line);
        if (a) answers.push({ method: a[1], path: a[2], status: Number(a[3]), bytes: Number(a[4]) });
        const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(line);
        if (m && !ready) {
          ready = true;
          resolve({ url: m[1], stop: () => child.kill(), answers });
        }
      }
    });
  });
}

// The page's address for a run with `args` (an array): they travel URL-encoded in ?args=.
function pageUrl(base, args) {
  return args.length ? `${base}index.html?args=${encodeURIComponent(args.join(' '))}` : base;
}

// Collects a page's console: the game's standard output (console.log) and its warnings and
// errors, and resolves `ended` with the exit code once the page logs it.
function watchConsole(page) {
  const run = { out: [], err: [], all: [] };
  run.ended = new Promise((resolve) => {
    page.on('console', (msg) => {
      const text = msg.text();
      run.all.push(text);
      const m = /^fletch: exit code (-?\d+)$/.exec(text);
      if (m) return resolve(Number(m[1]));
      if (/^fletch: .* saved as a download$/.test(text)) return;
      if (msg.type() === 'log') run.out.push(text);
      else if (msg.type() === 'warning' || msg.type() === 'error') run.err.push(text);
    });
    page.on('pageerror', (e) => {
      run.err.push(`page error: ${e.message}`);
      resolve(1);
    });
  });
  // Resolves once a console line matches `re` (from the start of the run).
  run.waitFor = (re, ms = 30000) =>
    new Promise((resolve, reject) => {
      const seen = () => run.all.find((l) => re.test(l));
      const timer = setTimeout(() => reject(new Error(`no console line like ${re} in ${ms} ms`)), ms);
      const tick = () => {
        const hit = seen();
        if (hit) {
          clearTimeout(timer);
          resolve(hit);
        } else {
          setTimeout(tick, 20);
        }
      };
      tick();
    });
  return run;
}

// Serves `folder`, launches Chromium and resolves to what `body(browser, server)` resolves to,
// closing both after it.
async function withBrowser(folder, body) {
  const server = await serve(folder);
  const browser = await launch();
  try {
    return await body(browser, server);
  } finally {
    await browser.close();
    server.stop();
  }
}

// Runs a command's `main` (resolving to its exit code) and exits with that code, or with 1 and
// one line saying why the browser run failed.
function runCommand(main) {
  main().then(
    (code) => process.exit(code),
    (e) => {
      console.error(`fletch: error: the browser run failed: ${e.message}`);
      process.exit(1);
    },
  );
}

module.exports = { launch, serve, pageUrl, watchConsole, withBrowser, runCommand };
