// Page benchmark: time from navigation start to the app's first draw in headless Chromium, and
// the size of the compiled app raw and gzipped. Two ways of loading, each run N times:
//   - a new tab of a running browser (one browser profile, a fresh tab per load): how a user
//     opens the page; the files are served with no-store, so every load fetches them again and
//     compiles the script and the app anew;
//   - a fresh browser profile per load (a new browser context): also pays for a new renderer
//     process, its font set-up and empty caches.
// For each: the median first draw and the medians of its phases (all page files fetched, the
// host script starts, the app compiled and running). As a reference for how busy the machine is,
// the first paint of the same page without its scripts, loaded in between.
//   node tools/bench/page-ready.mjs [runs]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { startBrowser } from '../../tests/e2e/browser.mjs';

const runs = Number(process.argv[2] || 5);
const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'wasm', 'web');
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

// A reference for how busy the machine is: the same page without its scripts and with its
// layout shown (served under /reference/), whose first paint is Chromium's own share of a load.
const reference = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-page-ready-'));
fs.writeFileSync(path.join(reference, 'index.html'),
  fs.readFileSync(path.join(web, 'index.html'), 'utf8').split('\n')
    .filter((line) => !/host\.js|rootweaver\.(js|wasm)/.test(line)).join('\n')
    .replace('<div id="app" class="app" hidden>', '<div id="app" class="app">'));
const browser = await startBrowser({ serve: { extraRoots: { '/reference/': reference } } });
async function loadReference(context) {
  const page = await context.newPage();
  await page.goto(browser.url + 'reference/index.html');
  await page.waitForFunction(() => performance.getEntriesByType('paint').length > 0);
  const paint = await page.evaluate(() => performance.getEntriesByType('paint')[0].startTime);
  await page.close();
  return paint;
}
// Loads the page in a new tab of `context` and reads the page's marks.
async function load(context) {
  const page = await context.newPage();
  await page.goto(browser.url + 'index.html');
  await page.waitForSelector('html[data-ready="1"]');
  const t = await page.evaluate(() => {
    const at = (name) => performance.getEntriesByName(name)[0].startTime;
    const resources = performance.getEntriesByType('resource');
    return { draw: at('rootweaver-first-draw'), host: at('rootweaver-host-start'), loaded: at('rootweaver-app-loaded'),
             fetched: Math.max(...resources.map((r) => r.responseEnd)) };
  });
  await page.close();
  return t;
}

const modes = { 'new tab of a running browser': [], 'fresh browser profile per load': [] };
// One load first, so that the running browser has started its profile's processes.
await load(browser.context);
const referencePaints = [];
for (let i = 0; i < runs; i++) {
  modes['new tab of a running browser'].push(await load(browser.context));
  const context = await browser.newContext();
  modes['fresh browser profile per load'].push(await load(context));
  await context.close();
  const other = await browser.newContext();
  referencePaints.push(await loadReference(other));
  await other.close();
}
await browser.close();
fs.rmSync(reference, { recursive: true, force: true });

for (const name of ['rootweaver.wasm', 'rootweaver.js', 'host.js', 'index.html', 'style.css']) {
  const data = fs.readFileSync(path.join(web, name));
  console.log(`${name}: ${data.length} bytes raw, ${zlib.gzipSync(data, { level: 9 }).length} bytes gzip`);
}
for (const [mode, list] of Object.entries(modes)) {
  const phase = (key) => median(list.map((p) => p[key])).toFixed(0);
  console.log(`${mode}: first draw median of ${list.length}: ${phase('draw')} ms ` +
              `(${list.map((p) => p.draw.toFixed(0)).join(', ')}); files fetched ${phase('fetched')} ms, ` +
              `host starts ${phase('host')} ms, app running ${phase('loaded')} ms`);
}
console.log(`reference, the page without its scripts (fresh profile): first paint median ${median(referencePaints).toFixed(0)} ms ` +
            `(${referencePaints.map((t) => t.toFixed(0)).join(', ')})`);
