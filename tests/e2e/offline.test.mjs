// The page as an offline web app: after one visit its service worker keeps the build's own files,
// so that the page reloads, opens a document and draws it with its server gone; a new build
// replaces the kept files; files that are not this build's are never kept; the worker answers
// only GET requests for the kept files on its own origin, and the manifest makes the page
// installable.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage, openFile } from './browser.mjs';
import { DEFAULT_ROOT } from '../../tools/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const arpad = path.join(root, 'tests', 'fixtures', 'genopro', 'arpad.gno');
const KEPT = ['canvas-worker.js', 'host.js', 'icon.svg', 'index.html', 'manifest.webmanifest', 'rootweaver.js', 'rootweaver.wasm'];

let tmp;
before(() => { tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-offline-')); });
after(() => fs.rmSync(tmp, { recursive: true, force: true }));

// A copy of the built page that a test may change, as a new build would.
function pageCopy(name) {
  const copy = path.join(tmp, name);
  fs.cpSync(DEFAULT_ROOT, copy, { recursive: true });
  return copy;
}
// What a build does after changing the page's files: a new service worker for them.
function rebuildServiceWorker(folder) {
  const version = fs.readFileSync(path.join(DEFAULT_ROOT, 'service-worker.js'), 'utf8').match(/rootweaver-([\d.]+)-/)[1];
  execFileSync('cmake', [`-DSOURCE=${path.join(root, 'web', 'service-worker.js')}`, `-DOUT_DIR=${folder}`,
    `-DVERSION=${version}`, `-DFILES=${KEPT.join(';')}`, '-P', path.join(root, 'web', 'service_worker.cmake')]);
}
const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
// The page's caches: their names and the addresses each holds, relative to the page's folder.
const caches = (page) => page.evaluate(async () => {
  const folder = new URL('./', location.href).href;
  const out = {};
  for (const name of await self.caches.keys()) {
    const keys = await (await self.caches.open(name)).keys();
    out[name] = keys.map((request) => request.url.slice(folder.length)).sort();
  }
  return out;
});
const peopleInDocument = async (page) => Number((await page.textContent('#status')).match(/· (\d+) in document/)[1]);

test('after one visit the page reloads, opens a document and draws it with its server gone', async () => {
  const browser = await startBrowser({ serve: { extraRoots: { '/elsewhere/': path.dirname(arpad) } } });
  try {
    const { page, errors } = await openPage(browser);
    await controlled(page);
    // The page fetches a file of its origin that is not one of its own; it is not kept.
    assert.equal(await page.evaluate(() => fetch('elsewhere/arpad.gno').then((r) => r.status)), 200);
    const kept = await caches(page);
    assert.equal(Object.keys(kept).length, 1);
    const [name] = Object.keys(kept);
    assert.match(name, /^rootweaver-\d+\.\d+\.\d+-[0-9a-f]{16}$/);
    assert.deepEqual(kept[name], KEPT);

    await browser.stopServer();
    await assert.rejects(fetch(browser.url + 'index.html'), 'the server is gone');
    const response = await page.reload();
    await page.waitForSelector('html[data-ready="1"]');
    assert.ok(response.fromServiceWorker(), 'the page came from the offline copy');
    assert.match(response.headers()['content-security-policy'], /script-src 'self' 'wasm-unsafe-eval'/,
      'the kept page keeps its content-security policy');
    await openFile(page, arpad, 'arpad');
    assert.equal(await peopleInDocument(page), 7);
    assert.ok(await page.locator('#world .obj.ind').count() > 0, 'people are drawn');
    assert.deepEqual(errors, []);
    // Nothing but the page's own files is answered from the copy.
    assert.equal(await page.evaluate(() => fetch('elsewhere/arpad.gno').then(() => 'answered', () => 'failed')), 'failed');
  } finally {
    await browser.close();
  }
});

test('a new build replaces the kept files and the cache of the old build', async () => {
  const folder = pageCopy('rebuilt');
  const browser = await startBrowser({ serve: { root: folder } });
  try {
    const { page } = await openPage(browser);
    await controlled(page);
    const [before] = Object.keys(await caches(page));

    fs.appendFileSync(path.join(folder, 'host.js'), '\n// the next build\n');
    rebuildServiceWorker(folder);
    // The new worker, once activated, has deleted the old build's cache.
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing || registration.waiting || registration.active;
      if (worker.state !== 'activated') {
        await new Promise((resolve) => worker.addEventListener('statechange', () => worker.state === 'activated' && resolve()));
      }
    });
    const kept = await caches(page);
    const names = Object.keys(kept);
    assert.equal(names.length, 1, `one cache: ${names}`);
    assert.notEqual(names[0], before);
    assert.deepEqual(kept[names[0]], KEPT);
    const host = await page.evaluate(async (name) => (await (await caches.open(name)).match('host.js')).text(), names[0]);
    assert.ok(host.endsWith('// the next build\n'), 'the cache holds the new build\'s host.js');
  } finally {
    await browser.close();
  }
});

test('files that are not the build\'s are never kept', async () => {
  // The server holds a host.js other than the one the service worker was built for.
  const folder = pageCopy('mixed');
  fs.appendFileSync(path.join(folder, 'host.js'), '\n// not this build\n');
  const browser = await startBrowser({ serve: { root: folder } });
  try {
    // The end of the worker that the page registers: activated, or dropped (redundant).
    const watchWorker = (page) => page.addInitScript(() => {
      const container = navigator.serviceWorker;
      const register = container.register.bind(container);
      window.workerOutcome = new Promise((resolve) => {
        container.register = (...args) => register(...args).then((registration) => {
          const worker = registration.installing;
          worker.addEventListener('statechange', () => {
            if (worker.state === 'activated' || worker.state === 'redundant') resolve(worker.state);
          });
          return registration;
        });
      });
    });
    const { page, errors } = await openPage(browser, '', browser.context, watchWorker);
    assert.equal(await page.evaluate(() => window.workerOutcome), 'redundant');
    assert.deepEqual(await page.evaluate(() => caches.keys()), []);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test('the service worker answers only GET requests for the kept files on its own origin', async () => {
  const code = fs.readFileSync(path.join(DEFAULT_ROOT, 'service-worker.js'), 'utf8');
  const listeners = {};
  const worker = {
    self: { location: new URL('http://127.0.0.1:8480/app/service-worker.js'), addEventListener: (type, f) => { listeners[type] = f; } },
    URL,
    caches: { open: async () => ({ match: async () => undefined }) },
    fetch: () => Promise.reject(new Error('no network here')),
  };
  vm.runInNewContext(code, worker);
  const cases = [
    ['GET', 'http://127.0.0.1:8480/app/index.html', true],
    ['GET', 'http://127.0.0.1:8480/app/', true],
    ['GET', 'http://127.0.0.1:8480/app/index.html?open=Family.gno&theme=dark', true],
    ['GET', 'http://127.0.0.1:8480/app/rootweaver.wasm', true],
    ['GET', 'http://127.0.0.1:8480/app/manifest.webmanifest', true],
    ['HEAD', 'http://127.0.0.1:8480/app/index.html', false],
    ['POST', 'http://127.0.0.1:8480/app/index.html', false],
    ['GET', 'http://127.0.0.1:8480/app/service-worker.js', false],
    ['GET', 'http://127.0.0.1:8480/app/style.css', false],
    ['GET', 'http://127.0.0.1:8480/app/Family.gno', false],
    ['GET', 'http://127.0.0.1:8480/app/js/index.html', false],
    ['GET', 'http://127.0.0.1:8480/index.html', false],
    ['GET', 'http://127.0.0.1:8480/application/index.html', false],
    ['GET', 'http://127.0.0.1:8481/app/index.html', false],
    ['GET', 'http://localhost:8480/app/index.html', false],
    ['GET', 'https://127.0.0.1:8480/app/index.html', false],
    ['GET', 'https://example.com/app/index.html', false],
  ];
  for (const [method, url, answered] of cases) {
    let answer = null;
    listeners.fetch({ request: { method, url, mode: 'no-cors' }, respondWith: (promise) => { answer = promise; answer.catch(() => {}); } });
    assert.equal(answer !== null, answered, `${method} ${url}`);
  }
});

test('the manifest makes the page installable', async () => {
  const browser = await startBrowser();
  try {
    const { page, errors } = await openPage(browser);
    await controlled(page);
    const session = await page.context().newCDPSession(page);
    const { errors: manifestErrors, data } = await session.send('Page.getAppManifest');
    assert.deepEqual(manifestErrors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'Rootweaver');
    assert.equal(manifest.display, 'standalone');
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    // A test browser context is a private profile, which the browser never installs to; nothing
    // else may stand in the way.
    assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
