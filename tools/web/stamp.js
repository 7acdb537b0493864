// Writes the service worker of a web build: app/web/sw.js with the hash of the build's files
// and each file's own, into the build's folder as sw.js. Run by tools/web/build after the
// files are in place; run again whenever one of them changes.
// Usage: node tools/web/stamp.js WEB_FOLDER
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

// The files of the page, as the browser asks for them.
const FILES = ['index.html', 'fletch.js', 'fletch.wasm', 'fletch.data', 'manifest.webmanifest',
               'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png'];

function stamp(folder) {
  const hashes = {};
  const whole = crypto.createHash('sha256');
  for (const name of FILES) {
    const bytes = fs.readFileSync(path.join(folder, name));
    hashes[name] = crypto.createHash('sha256').update(bytes).digest('hex');
    whole.update(`${name} ${hashes[name]}\n`);
  }
  const build = whole.digest('hex').slice(0, 16);
  const template = fs.readFileSync(path.join(__dirname, '..', '..', 'app', 'web', 'sw.js'), 'utf8');
  const text = template.replace('@BUILD@', build).replace('@FILES@', JSON.stringify(hashes, null, 2));
  fs.writeFileSync(path.join(folder, 'sw.js'), text);
  return build;
}

if (require.main === module) {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node tools/web/stamp.js WEB_FOLDER');
    process.exit(2);
  }
  try {
    console.log(`fletch: the service worker caches build ${stamp(folder)}`);
  } catch (e) {
    console.error(`fletch: error: cannot stamp the service worker: ${e.message}`);
    process.exit(1);
  }
}

module.exports = { stamp, FILES };
