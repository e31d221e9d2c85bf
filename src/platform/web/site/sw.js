// Offline play: every file of this build is kept in one cache, named after the build (the build
// writes its hash in place of the placeholder), and served from there first. A new build installs
// beside the old one and takes over once it has every file; the old cache is then dropped. The
// saved progress is in IndexedDB, not here, so no update ever touches it.
'use strict';
const BUILD = '__SORTIE_BUILD__';
const CACHE = 'sortie-' + BUILD;
const FILES = ['./', 'index.html', 'sortie.js', 'sortie.wasm', 'sortie.data', 'manifest.webmanifest',
  'icon.svg', 'icon-192.png', 'icon-512.png', 'LICENSE-NanumGothic.txt'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('sortie-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page is asked for with its query (?scene=...): any address of the page is the page.
  const key = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(key, { ignoreSearch: request.mode === 'navigate' }).then((hit) => hit || fetch(request))));
});
