// The service worker: keeps the page's files so that, after one visit, the
// page opens and makes cards with no network. scripts/build-web.sh fills in
// the build's name (a digest of the site's files, so it changes with every
// build that changes one) and the list of files. A new build's worker fills
// a cache of its own, takes over, and drops the caches of builds before it.
'use strict';

const CACHE = 'greetcard-@BUILD@';
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('greetcard-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The site's own files from the cache, whatever the query (a card's link is
// the page with ?name=); anything else from the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch: true}))
    .then((hit) => hit || fetch(request)));
});
