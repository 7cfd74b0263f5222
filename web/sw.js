'use strict';

// Keeps the whole site so that the game plays again with no server, and never lets a page
// be put together from two builds. The scripts, styles and wasm (ASSETS) have names that
// hold a hash of their bytes: a name is one content for good, so they come from this
// build's cache first. The pages (PAGES: index.html, which names the assets, the manifest,
// the icon, the licence) keep their names and are asked of the server anew at every load,
// from the cache only when there is no server: a new build's index.html names only the new
// build's files. The cache is named after this build: a new build's worker fills a cache of
// its own, with every file fetched anew past the browser's own store, takes over the open
// pages and drops the old cache.
const CACHE = 'brassvane-@BUILD_ID@';
const ASSETS = [
@ASSETS@];
const PAGES = [
@PAGES@];
const KEPT = new Set(ASSETS.map((file) => new URL(file, self.location).href));

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) =>
        cache.addAll(ASSETS.concat(PAGES).map((file) => new Request(file, { cache: 'reload' }))),
      )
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
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const cached = (options) =>
    caches
      .open(CACHE)
      .then((cache) => cache.match(request, options))
      .then((response) => response || Response.error());
  if (KEPT.has(url.href)) {
    event.respondWith(cached().then((response) => (response.ok ? response : fetch(request))));
    return;
  }
  // Past the browser's store, which may hold an older build's page; the colour switches ride
  // in the query string, and offline every one gets the same file.
  event.respondWith(fetch(request, { cache: 'no-cache' }).catch(() => cached({ ignoreSearch: true })));
});
