// Serves the browser build's files on 127.0.0.1 only, and prints the address. Only the files
// of the folder itself are served: nothing above it, no folder listings.
// Usage: node tools/web/serve.js FOLDER [PORT]   (PORT 0 takes a free one)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const root = path.resolve(process.argv[2] || 'build/web');
const port = Number(process.argv[3] === undefined ? 8080 : process.argv[3]);
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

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
    res.writeHead(200, {
      'Content-Type': types[path.extname(file)],
      'Content-Length': st.size,
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') return res.end();
    fs.createReadStream(file).pipe(res);
  });
});

server.on('error', (e) => {
  console.error(`fletch: cannot serve on 127.0.0.1:${port}: ${e.message}`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`fletch: serving ${root} at http://127.0.0.1:${server.address().port}/`);
});
