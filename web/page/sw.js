// The game offline: every file of this version is cached when the worker installs, and served
// from that cache. A new version is a new worker (this file changes with it): it caches the new
// files, takes over, and deletes the old version's cache.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'slurp-' + VERSION;
const PRECACHE = @PRECACHE@;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      // Hashed names are the same bytes for ever: the HTTP cache may serve them.
      .then((cache) => cache.addAll(PRECACHE.map((url) => new Request(url, { cache: /\.[0-9a-f]{12}\./.test(url) ? 'default' : 'reload' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('slurp-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page itself is looked up without its query (?autoplay&level=1 is the same page).
  const navigation = request.mode === 'navigate';
  const key = navigation ? new URL('./', self.location).href : request;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(key, { ignoreSearch: navigation }).then((hit) => {
        if (hit) return hit;
        return fetch(request);
      })));
});
