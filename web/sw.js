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
    let response;
    try {
      response = await fetch(request);
    } catch (err) {
      const stored = await cache.match(request, { ignoreSearch: true });
      if (stored) return stored;
      throw err;
    }
    // The network's answer is the page's, whether or not it can be kept: with no room left for
    // it (a full quota), the previous copy stays for offline play.
    if (response.ok) {
      event.waitUntil(cache.put(request, response.clone()).catch((err) => {
        console.warn(`Not kept for offline play: ${request.url} (${err.name || err.message})`);
      }));
    }
    return response;
  })());
});
