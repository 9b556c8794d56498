// Brambleton Golf offline: the page and whatever the game has loaded are
// kept, so the game starts without a connection once it has started with one.
// A new version of the game is a new cache name (written by the build).
var CACHE = 'brambleton-golf-@GOLF_VERSION@';
var PAGE = ['./', 'index.html', 'loader.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.addAll(PAGE); }));
  self.skipWaiting();
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n !== CACHE; }).map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

// The page names the files of the build it runs (its form of the game and
// the data), kept from then on.
self.addEventListener('message', function(event) {
  if (!event.data || !Array.isArray(event.data.keep)) return;
  event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.addAll(event.data.keep); }));
});

// The network first, so that a new version arrives; the cache when offline.
self.addEventListener('fetch', function(event) {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== location.origin) return;
  event.respondWith(fetch(event.request).then(function(response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function(cache) { cache.put(event.request, copy); });
    }
    return response;
  }).catch(function() {
    return caches.match(event.request, { ignoreSearch: true });
  }));
});
