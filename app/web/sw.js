// The offline copy of one build: the page's files kept in a cache named after a hash of them
// all, so a second visit downloads nothing of the game and a visit without a network still
// plays. tools/web/stamp.js writes the build's hash and its files' hashes in; a new build is a
// new service worker with a new cache, and the old copy goes once the new one is whole.
'use strict';
const BUILD = '@BUILD@';
// Each file of the page, relative to this worker, with the SHA-256 of its bytes.
const FILES = @FILES@;
const CACHE = `fletch-${BUILD}`;
const folder = new URL('./', self.location).pathname;

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const [name, hash] of Object.entries(FILES)) {
      // Asked of the server (the browser's copy when the server says it is current), and
      // checked against the build's hash: a build half uploaded is never kept.
      const response = await fetch(new Request(name, { cache: 'no-cache' }));
      if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
      const bytes = await response.arrayBuffer();
      const got = hex(await crypto.subtle.digest('SHA-256', bytes));
      if (got !== hash) throw new Error(`${name} is not this build's (SHA-256 ${got})`);
      await cache.put(name, new Response(bytes, {
        headers: { 'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream',
                   'Content-Length': String(bytes.byteLength) },
      }));
    }
    // The next visit plays this build; a page open now keeps the one it runs.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('fletch-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.pathname.startsWith(folder)) return;
  // The page under any ?args= is the same page.
  const name = url.pathname.slice(folder.length) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;
  event.respondWith((async () => {
    const kept = await (await caches.open(CACHE)).match(name);
    return kept || fetch(request);
  })());
});
