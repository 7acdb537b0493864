// Serves the browser build's files on 127.0.0.1 only, and prints the address. Only the files
// of the folder itself are served: nothing above it, no folder listings. The page, the game's
// code and its data go gzipped to a browser that takes gzip (a phone on a slow link waits for
// half as many bytes), compressed once per version of a file.
// Usage: node tools/web/serve.js FOLDER [PORT]   (PORT 0 takes a free one)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(process.argv[2] || 'build/web');
const port = Number(process.argv[3] === undefined ? 8080 : process.argv[3]);
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

const compressible = new Set(['.html', '.js', '.wasm', '.data']);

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
    const headers = { 'Content-Type': types[path.extname(file)], 'Cache-Control': 'no-cache' };
    if (!compressible.has(path.extname(file))) {
      res.writeHead(200, { ...headers, 'Content-Length': st.size });
      if (req.method === 'HEAD') return res.end();
      return fs.createReadStream(file).pipe(res);
    }
    headers.Vary = 'Accept-Encoding';
    if (!takesGzip(req.headers['accept-encoding'])) {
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
  console.error(`fletch: cannot serve on 127.0.0.1:${port}: ${e.message}`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`fletch: serving ${root} at http://127.0.0.1:${server.address().port}/`);
});
