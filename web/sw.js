// Keeps whole builds of the game so that it starts without a network after the first visit, and
// never runs a mix of two builds.
//
// - A build is its manifest (files.json: every file with its SHA-256, and the build's name). Each
//   build is kept in a cache of its own, "bivo-tents-build-NAME"; every file is checked against its
//   hash before it is kept, and the manifest is written last: a cache holding its manifest is
//   whole. Once a build is whole, the older copies are deleted.
// - The page asks for its files with the hash it expects (header X-Bivo-Sha256): a kept copy with
//   that hash answers, from whichever build holds it, else the network. So a page always runs the
//   build of the manifest it read, and a start without a network runs the newest whole build.
// - A start asks the network for the manifest first (a new address each time, not cached): if the
//   server has another build than the one kept, the page comes from the network and runs that
//   build; if the network does not answer in a few seconds, the kept build runs. The page's own
//   request for the manifest gets the one its start chose, so its page and its files are of one
//   build.
// - After its first frame the page asks the worker to keep the build it runs ("keep"); the
//   worker answers "kept" or "not-kept".
'use strict';
const PREFIX = 'bivo-tents-build-';
const MANIFEST = 'files.json';
const HASH_HEADER = 'X-Bivo-Sha256';
const STORED_AT = 'X-Bivo-Stored-At';
// The browser keeps the worker itself.
const NOT_KEPT = new Set(['sw.js']);
// How long a start waits for the network's manifest before it runs the kept build (a connection
// that is there but does not answer).
const CHECK_MS = 4000;

const SCOPE = new URL('./', self.location.href);
const urlOf = (name) => new URL(name, SCOPE).href;

// The file a same-origin address inside the scope names ('index.html' for the scope itself).
function nameOf(address) {
  const url = new URL(address);
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return null;
  const name = decodeURIComponent(url.pathname.slice(SCOPE.pathname.length));
  return name === '' ? 'index.html' : name;
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

const isManifest = (m) => !!m && typeof m.build === 'string' && !!m.files && typeof m.files === 'object';

// The server's manifest now, or null (no network, an error, no answer within timeoutMs).
async function freshManifest(timeoutMs) {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), timeoutMs);
  try {
    const response = await fetch(urlOf(`${MANIFEST}?fresh=${Date.now()}`), { cache: 'no-store', signal: abort.signal });
    if (!response.ok) return null;
    const manifest = await response.json();
    return isManifest(manifest) ? manifest : null;
  } catch {
    return null;
  } finally {
    clearTimeout(timer);
  }
}

// The names of the files of the builds kept (null until the kept builds were first read): what
// is not one of them (a favicon.ico the browser asks for by itself) is left to the browser.
let keptNames = null;

// The whole builds kept, the newest first: { name, cache, manifest, storedAt }.
async function wholeBuilds() {
  const builds = [];
  for (const key of await caches.keys()) {
    if (!key.startsWith(PREFIX)) continue;
    const cache = await caches.open(key);
    const stored = await cache.match(urlOf(MANIFEST));
    if (!stored) continue;
    builds.push({
      name: key.slice(PREFIX.length), cache, manifest: await stored.json(),
      storedAt: Number(stored.headers.get(STORED_AT)) || 0,
    });
  }
  keptNames = new Set(builds.flatMap((b) => Object.keys(b.manifest.files)));
  return builds.sort((a, b) => b.storedAt - a.storedAt);
}

// A kept copy of `name` with hash `hash`, from any build's cache (whole or not), or null.
async function keptCopy(name, hash) {
  for (const key of await caches.keys()) {
    if (!key.startsWith(PREFIX)) continue;
    const copy = await (await caches.open(key)).match(urlOf(name));
    if (copy && copy.headers.get(HASH_HEADER) === hash) return copy;
  }
  return null;
}

// `name` from the network, checked against `hash`: first as the browser's cache has it once the
// server confirmed it (no-cache: the page loaded it a moment ago, so this costs a 304), then
// fetched anew. Throws when the server holds another version (a deploy under way).
async function fetchChecked(name, hash) {
  const address = urlOf(name === 'index.html' ? './' : name);
  for (const mode of ['no-cache', 'reload']) {
    const response = await fetch(address, { cache: mode });
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    const bytes = await response.arrayBuffer();
    if ((await sha256(bytes)) === hash) {
      const type = response.headers.get('Content-Type') || 'application/octet-stream';
      return new Response(bytes, { headers: { 'Content-Type': type, [HASH_HEADER]: hash } });
    }
  }
  throw new Error(`${name}: the server holds another version than the build's manifest`);
}

// Builds being kept by this worker, by name: one run each at a time.
const keeping = new Map();

function keepBuild(manifest) {
  if (!keeping.has(manifest.build)) {
    keeping.set(manifest.build, storeWhole(manifest).finally(() => keeping.delete(manifest.build)));
  }
  return keeping.get(manifest.build);
}

async function storeWhole(manifest) {
  const key = PREFIX + manifest.build;
  const cache = await caches.open(key);
  if (await cache.match(urlOf(MANIFEST))) return;
  for (const [name, file] of Object.entries(manifest.files)) {
    if (NOT_KEPT.has(name) || (await cache.match(urlOf(name)))?.headers.get(HASH_HEADER) === file.sha256) continue;
    // A file the build shares with a kept one is copied, not downloaded again.
    const copy = await keptCopy(name, file.sha256);
    await cache.put(urlOf(name), copy || (await fetchChecked(name, file.sha256)));
  }
  // Last: the manifest makes the build whole.
  await cache.put(urlOf(MANIFEST), new Response(JSON.stringify(manifest), {
    headers: { 'Content-Type': 'application/json', [STORED_AT]: String(Date.now()) },
  }));
  keptNames = new Set([...(keptNames || []), ...Object.keys(manifest.files)]);
  // The older copies go (a build another page is keeping right now stays).
  for (const other of await caches.keys()) {
    const otherBuild = other.slice(PREFIX.length);
    if (other.startsWith(PREFIX) && other !== key && !keeping.has(otherBuild)) await caches.delete(other);
  }
}

// The manifest each started page was given, by its client id (until the page asks for it).
const startedWith = new Map();

// A start: the server's build if the network has it, else the newest whole build kept.
async function startPage(request, clientId) {
  const [fresh, builds] = await Promise.all([freshManifest(CHECK_MS), wholeBuilds()]);
  const kept = builds.find((b) => fresh && b.name === fresh.build) || (!fresh && builds[0]);
  const started = (manifest, response) => {
    if (clientId) startedWith.set(clientId, manifest);
    return response;
  };
  const keptPage = async (build) => {
    const page = build && (await build.cache.match(urlOf('index.html')));
    return page ? started(build.manifest, page) : null;
  };
  const page = await keptPage(kept);
  if (page) return page;
  try {
    const response = await fetch(request.url, { cache: 'no-cache' });
    return fresh ? started(fresh, response) : response;
  } catch (err) {
    const older = await keptPage(builds[0]);
    if (older) return older;
    throw err;
  }
}

const manifestResponse = (manifest) => new Response(JSON.stringify(manifest), { headers: { 'Content-Type': 'application/json' } });

// The page's manifest: the one its start chose, else the network's, else the newest whole build's.
async function manifestFor(request, clientId) {
  const chosen = startedWith.get(clientId);
  if (chosen) {
    startedWith.delete(clientId);
    return manifestResponse(chosen);
  }
  try {
    const response = await fetch(request);
    if (response.ok) return response;
    throw new Error(`HTTP ${response.status}`);
  } catch (err) {
    const [newest] = await wholeBuilds();
    if (!newest) throw err;
    return manifestResponse(newest.manifest);
  }
}

// A file the page asked for by its hash: a kept copy, else the network.
async function byHash(request, name, hash) {
  return (await keptCopy(name, hash)) || fetch(request);
}

// Anything else (icons, the app manifest): the network, else the newest whole build's copy.
async function networkFirst(request, name) {
  try {
    return await fetch(request);
  } catch (err) {
    const [newest] = await wholeBuilds();
    const copy = newest && (await newest.cache.match(urlOf(name)));
    if (copy) return copy;
    throw err;
  }
}

self.addEventListener('install', () => self.skipWaiting());

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // The single unversioned copy of earlier versions of the game.
    await caches.delete('bivo-tents');
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const name = nameOf(request.url);
  if (name === null || NOT_KEPT.has(name)) return;
  if (request.mode === 'navigate') {
    if (name === 'index.html') event.respondWith(startPage(request, event.resultingClientId));
    return;
  }
  if (name === MANIFEST) {
    event.respondWith(manifestFor(request, event.clientId));
    return;
  }
  const hash = request.headers.get(HASH_HEADER);
  if (hash) {
    event.respondWith(byHash(request, name, hash));
  } else if (!keptNames || keptNames.has(name)) {
    event.respondWith(networkFirst(request, name));
  }
});

self.addEventListener('message', (event) => {
  const message = event.data || {};
  if (message.type !== 'keep' || !isManifest(message.manifest)) return;
  const build = message.manifest.build;
  event.waitUntil(keepBuild(message.manifest).then(
    () => event.source?.postMessage({ type: 'kept', build }),
    (err) => {
      console.warn(`Not kept for offline play: ${err.message || err.name}`);
      event.source?.postMessage({ type: 'not-kept', build, reason: String(err.message || err.name) });
    },
  ));
});
