// The service worker: keeps every file of one version of the site in a cache
// named by that version, answers from it before the network, and deletes
// the caches of other versions once this one is in charge. A new version
// waits until no page of the old one is open, so that no page ever gets
// files of two versions: it takes over at the next visit. VERSION and FILES
// stand above, written by the build.
const CACHE = `soakmark-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((name) => name.startsWith('soakmark-') && name !== CACHE).map((name) => caches.delete(name)),
      ))
      .then(() => self.clients.claim()),
  );
});

// Only this version's cache answers, so a page never mixes files of two
// versions; anything not in it goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true })).then(
      (cached) => cached ?? fetch(request),
    ),
  );
});
