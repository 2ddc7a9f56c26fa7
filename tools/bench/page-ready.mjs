// Page benchmark: time from navigation start to the app's first draw in headless Chromium, and
// the size of the compiled app raw and gzipped. Three ways of opening the page, each N times:
//   - a new tab of a running browser: the browser keeps a window open (one blank tab), and each
//     load opens the page in a new tab of it; the files are served with no-store, so every load
//     fetches them again and compiles the script and the app anew. This is how a user opens it.
//   - a new window of a running browser: each load opens its own window. Besides the page, the
//     browser then starts that window's own interface processes (its address-bar pop-up is a page
//     of its own), which compete for this machine's two cores while the page loads.
//   - a fresh browser profile per load: a new window in a new profile, which also pays for a new
//     renderer set-up and empty caches.
// Two figures per load: the app's first draw (the page's mark once the app has built and drawn
// its window; the page answers input from then on) and the first frame on screen that shows it
// (the browser's first contentful paint; the window stays hidden until the app has drawn it).
// The benchmark does not poll the page while it loads (a waiting script injected by the driver
// takes the page's main thread); it reads the marks once the load is over. As a reference for
// how busy the machine is, the first frame of the same page without its scripts, in a new tab
// and in a new window.
//   node tools/bench/page-ready.mjs [runs]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { startBrowser } from '../../tests/e2e/browser.mjs';

const runs = Number(process.argv[2] || 5);
// RW_WEB_ROOT names another build of the page to measure (for before-and-after comparisons).
const web = process.env.RW_WEB_ROOT ||
  path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'wasm', 'web');
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The same page without its scripts and with its layout shown (served under /reference/), whose
// first frame is the browser's own share of a load.
const reference = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-page-ready-'));
fs.writeFileSync(path.join(reference, 'index.html'),
  fs.readFileSync(path.join(web, 'index.html'), 'utf8').split('\n')
    .filter((line) => !/host\.js|rootweaver\.(js|wasm)/.test(line)).join('\n')
    .replace('<div id="app" class="app starting">', '<div id="app" class="app">'));
// Service workers are blocked, so that every load fetches the page from its server (the offline
// copy is measured by offline-reload.mjs).
const noWorkers = { serviceWorkers: 'block' };
const browser = await startBrowser({ serve: { root: web, extraRoots: { '/reference/': reference } }, context: noWorkers });

// Opens `url` in a new page of `context`, leaves it alone until it has loaded, then reads the
// entries `read` asks for (waiting longer only when the machine is slower than that).
async function visit(context, url, ready, read) {
  const page = await context.newPage();
  await page.goto(url, { waitUntil: 'commit' });
  await sleep(1200);
  await page.waitForFunction(ready);
  const result = await page.evaluate(read);
  await page.close();
  return result;
}
const appReady = () => performance.getEntriesByName('rootweaver-first-draw').length > 0 &&
                       performance.getEntriesByName('first-contentful-paint').length > 0;
const appTimes = () => {
  const at = (name) => performance.getEntriesByName(name)[0].startTime;
  const resources = performance.getEntriesByType('resource');
  return { draw: at('rootweaver-first-draw'), shown: at('first-contentful-paint'), host: at('rootweaver-host-start'),
           loaded: at('rootweaver-app-loaded'), fetched: Math.max(...resources.map((r) => r.responseEnd)) };
};
const load = (context) => visit(context, browser.url + 'index.html', appReady, appTimes);
const loadReference = (context) => visit(context, browser.url + 'reference/index.html',
  () => performance.getEntriesByName('first-contentful-paint').length > 0,
  () => performance.getEntriesByName('first-contentful-paint')[0].startTime);

// The running browser's window: one blank tab kept open, so that new pages open as tabs in it.
const windowTab = await browser.context.newPage();
const windows = await browser.newContext(noWorkers);
const modes = {
  'new tab of a running browser': { load: () => load(browser.context), list: [] },
  'new window of a running browser': { load: () => load(windows), list: [] },
  'fresh browser profile per load': {
    async load() { const context = await browser.newContext(noWorkers); const t = await load(context); await context.close(); return t; },
    list: [],
  },
};
// One load in each first, so that the running browser has started its processes.
for (const mode of Object.values(modes)) await mode.load();
const referenceFrames = { 'a new tab': [], 'a new window': [] };
for (let i = 0; i < runs; i++) {
  for (const mode of Object.values(modes)) mode.list.push(await mode.load());
  referenceFrames['a new tab'].push(await loadReference(browser.context));
  referenceFrames['a new window'].push(await loadReference(windows));
}
await windowTab.close();
await browser.close();
fs.rmSync(reference, { recursive: true, force: true });

for (const name of ['rootweaver.wasm', 'rootweaver.js', 'host.js', 'index.html', 'style.css']) {
  const data = fs.readFileSync(path.join(web, name));
  console.log(`${name}: ${data.length} bytes raw, ${zlib.gzipSync(data, { level: 9 }).length} bytes gzip`);
}
for (const [name, { list }] of Object.entries(modes)) {
  const phase = (key) => median(list.map((p) => p[key])).toFixed(0);
  const each = (key) => list.map((p) => p[key].toFixed(0)).join(', ');
  console.log(`${name}, medians of ${list.length}: first draw ${phase('draw')} ms (${each('draw')}), ` +
              `on screen ${phase('shown')} ms (${each('shown')}); files fetched ${phase('fetched')} ms, ` +
              `host starts ${phase('host')} ms, app running ${phase('loaded')} ms`);
}
for (const [where, frames] of Object.entries(referenceFrames)) {
  console.log(`reference, the page without its scripts in ${where}: on screen, median ${median(frames).toFixed(0)} ms ` +
              `(${frames.map((t) => t.toFixed(0)).join(', ')})`);
}
