// Plays the page offline: every file of the page is kept when it is first fetched. Online, the network
// answers first, so that a new build is seen at once; offline, the kept copy does.
const kept = 'skyblade-page';
const page = ['./', 'index.html', 'skyblade.js', 'skyblade.wasm', 'skyblade.data', 'manifest.webmanifest',
              'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kept).then((cache) => cache.addAll(page)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kept).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, {ignoreSearch: true})));
});
