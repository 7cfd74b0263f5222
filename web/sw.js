'use strict';

// Keeps the whole site so that the game plays again with no server. The cache is named after
// this build, so a new build's worker fills a cache of its own and drops the old one; files
// come from the network while there is one, so a new build is what the next load gets.
const CACHE = 'brassvane-@BUILD_ID@';
const FILES = [
@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names.filter((name) => name.startsWith('brassvane-') && name !== CACHE).map((name) => caches.delete(name)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request).catch(() =>
      // The colour switches ride in the query string; offline, every one gets the same file.
      caches
        .open(CACHE)
        .then((cache) => cache.match(request, { ignoreSearch: true }))
        .then((response) => response || Response.error()),
    ),
  );
});
