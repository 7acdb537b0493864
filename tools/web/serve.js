// Serves the browser build's files, on 127.0.0.1 unless another address is asked for, and
// prints the address. Only the files of the folder itself are served: nothing above it, no
// folder listings. The page, the game's code and its data go gzipped to a browser that takes
// gzip (a phone on a slow link waits for half as many bytes), compressed once per version of a
// file. Each answer carries a validator (ETag), so a browser that has a file asks whether it
// is still current and gets "304 Not Modified" instead of the bytes.
// Usage: node tools/web/serve.js FOLDER [PORT] [--host ADDRESS] [--log]
//   PORT 0 takes a free one; --host 0.0.0.0 listens on every network; --log prints one line
//   per answer (method, path, status, bytes sent).
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const args = process.argv.slice(2);
const flag = (name) => {
  const i = args.indexOf(name);
  if (i < 0) return undefined;
  const value = args[i + 1];
  args.splice(i, 2);
  return value;
};
const hasFlag = (name) => {
  const i = args.indexOf(name);
  if (i >= 0) args.splice(i, 1);
  return i >= 0;
};
const host = flag('--host') || '127.0.0.1';
const logAnswers = hasFlag('--log');
const root = path.resolve(args[0] || 'build/web');
const port = Number(args[1] === undefined ? 8080 : args[1]);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`fletch: the port must be a whole number from 0 to 65535, not ${JSON.stringify(args[1])}`);
  process.exit(2);
}
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

const compressible = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest']);

// Whether an Accept-Encoding header takes gzip ("gzip", or "*", without q=0).
function takesGzip(header) {
  return String(header || '').split(',').some((part) => {
    const [name, ...params] = part.split(';').map((p) => p.trim());
    if (name.toLowerCase() !== 'gzip' && name !== '*') return false;
    const q = params.find((p) => /^q=/i.test(p));
    return !q || Number(q.slice(2)) > 0;
  });
}

// The gzipped bytes of a file as it is now; made again when the file changes.
const gzipped = new Map();
function gzipOf(file, st) {
  const known = gzipped.get(file);
  if (known && known.mtimeMs === st.mtimeMs && known.size === st.size) return known.bytes;
  const bytes = fs.promises.readFile(file).then(
    (raw) => new Promise((resolve, reject) =>
      zlib.gzip(raw, { level: 9 }, (err, out) => (err ? reject(err) : resolve(out)))));
  gzipped.set(file, { mtimeMs: st.mtimeMs, size: st.size, bytes });
  bytes.catch(() => gzipped.delete(file));
  return bytes;
}

const server = http.createServer((req, res) => {
  if (logAnswers) {
    let sent = 0;
    const write = res.write.bind(res), end = res.end.bind(res);
    res.write = (chunk, ...rest) => {
      if (chunk) sent += Buffer.byteLength(chunk);
      return write(chunk, ...rest);
    };
    res.end = (chunk, ...rest) => {
      if (chunk && typeof chunk !== 'function') sent += Buffer.byteLength(chunk);
      return end(chunk, ...rest);
    };
    res.on('finish', () => console.log(`answer: ${req.method} ${req.url} ${res.statusCode} ${sent} bytes`));
  }
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch (e) {
    res.writeHead(400).end('bad address\n');
    return;
  }
  if (name === '/') name = '/index.html';
  const file = path.join(root, path.normalize(name));
  if (path.dirname(file) !== root || !types[path.extname(file)]) {
    res.writeHead(404).end('not found\n');
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404).end('not found\n');
      return;
    }
    // no-cache: a browser keeps its copy but asks each time whether it is still current, so
    // a new build shows at once.
    const headers = { 'Content-Type': types[path.extname(file)], 'Cache-Control': 'no-cache' };
    const gzip = compressible.has(path.extname(file)) && takesGzip(req.headers['accept-encoding']);
    if (compressible.has(path.extname(file))) headers.Vary = 'Accept-Encoding';
    // The file's version (size and time), and which of its two forms.
    headers.ETag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${gzip ? '-gz' : ''}"`;
    const known = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim());
    if (known.includes(headers.ETag) || known.includes(`W/${headers.ETag}`)) {
      res.writeHead(304, headers);
      return res.end();
    }
    if (!gzip) {
      res.writeHead(200, { ...headers, 'Content-Length': st.size });
      if (req.method === 'HEAD') return res.end();
      return fs.createReadStream(file).pipe(res);
    }
    gzipOf(file, st).then(
      (bytes) => {
        // The page's loading bar counts the bytes it has decoded against this.
        res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': bytes.length,
                             'X-Decoded-Length': st.size });
        res.end(req.method === 'HEAD' ? undefined : bytes);
      },
      (e) => res.writeHead(500).end(`cannot read ${name}: ${e.message}\n`),
    );
  });
});

server.on('error', (e) => {
  console.error(`fletch: cannot serve on ${host}:${port}: ${e.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  const shown = host.includes(':') ? `[${host}]` : host;
  console.log(`fletch: serving ${root} at http://${shown}:${server.address().port}/`);
  const local = ['127.0.0.1', '::1', 'localhost'].includes(host);
  if (!local) {
    // Browsers give these only to https:// pages and to the machine's own address.
    console.log('fletch: other machines reach it over plain http: the game plays, but with no ' +
                'offline copy (service worker), no install as an app and no clipboard; put it ' +
                'behind https for those (see docs/web-hosting.md)');
  }
});
