// Keeps the game's files so that it starts without a network after the first visit. Every
// request still goes to the network first (a new build is seen at once); only when that fails
// does the stored copy answer.
'use strict';
const CACHE = 'bivo-tents';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const files = await (await fetch('files.json', { cache: 'no-cache' })).json();
    await cache.addAll(['./', 'files.json', ...Object.keys(files)]);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (err) {
      const stored = await cache.match(request, { ignoreSearch: true });
      if (stored) return stored;
      throw err;
    }
  })());
});
