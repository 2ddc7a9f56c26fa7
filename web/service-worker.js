// The page's service worker. It keeps this build's own files (FILES, with their SHA-256, and
// CACHE_NAME, both written in front of this code by the build: web/service_worker.cmake) in one
// cache, so that after one visit the page opens and works without its server. It answers only
// GET requests for those files on its own origin and leaves every other request to the browser.
// Each build has its own cache name: installing a new build fills its cache, and activating it
// deletes the caches of earlier builds.
const CACHE_PREFIX = 'rootweaver-';
const scope = new URL('./', self.location.href);

// The name of the kept file a request asks for, or null when it asks for anything else. The
// folder's own address is the page.
function keptFile(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return Object.hasOwn(FILES, name) ? name : null;
}

const hex = (buffer) => Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');

// One kept file from the server, past the HTTP cache. Bytes that are not this build's (the server
// already holds another build, or the transfer was damaged) fail the installation, and the
// previous build stays in use.
async function fetchKept(name) {
  const response = await fetch(new URL(name, scope), { cache: 'no-store', redirect: 'error' });
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== FILES[name]) throw new Error(`${name} is not the file of this build`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const names = Object.keys(FILES);
    const responses = await Promise.all(names.map(fetchKept));
    const cache = await caches.open(CACHE_NAME);
    try {
      await Promise.all(names.map((name, i) => cache.put(new URL(name, scope), responses[i])));
    } catch (error) {
      await caches.delete(CACHE_NAME);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE_NAME) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const name = keptFile(event.request);
  if (!name) return;
  event.respondWith(caches.open(CACHE_NAME)
    .then((cache) => cache.match(new URL(name, scope)))
    .then((kept) => kept || fetch(event.request)));
});
