// Page benchmark: a reload of the page from its offline copy (the service worker's cache of the
// build, with the server stopped) to the app's first draw and to the first frame on screen that
// shows it, against a reload of the same page from its server (service workers blocked, files
// served with no-store) in the same run, the two interleaved. Both are reloads of a tab that has
// shown the page before, so the browser's compiled-code cache serves both alike.
//   node tools/bench/offline-reload.mjs [runs]
import { startBrowser } from '../../tests/e2e/browser.mjs';

const runs = Number(process.argv[2] || 9);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const offline = await startBrowser();
const online = await startBrowser({ context: { serviceWorkers: 'block' } });
const offlinePage = await offline.context.newPage();
await offlinePage.goto(offline.url);
await offlinePage.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
await offline.stopServer();
const onlinePage = await online.context.newPage();
await onlinePage.goto(online.url);

// Reloads, leaves the page alone until it has drawn (a waiting script would take its main
// thread), then reads the marks.
async function reload(page) {
  await page.reload({ waitUntil: 'commit' });
  await sleep(800);
  await page.waitForFunction(() => performance.getEntriesByName('rootweaver-first-draw').length > 0 &&
                                   performance.getEntriesByName('first-contentful-paint').length > 0);
  return page.evaluate(() => {
    const at = (name) => performance.getEntriesByName(name)[0].startTime;
    const fromWorker = performance.getEntriesByType('navigation')[0].workerStart > 0;
    return { draw: at('rootweaver-first-draw'), shown: at('first-contentful-paint'), fromWorker };
  });
}

await reload(offlinePage);
await reload(onlinePage);
const times = { offline: [], online: [] };
for (let i = 0; i < runs; i++) {
  const a = await reload(offlinePage);
  if (!a.fromWorker) throw new Error('the offline reload did not come from the service worker');
  times.offline.push(a);
  times.online.push(await reload(onlinePage));
}
await offline.close();
await online.close();

for (const [name, list] of Object.entries(times)) {
  const each = (key) => list.map((t) => t[key].toFixed(0)).join(', ');
  console.log(`reload ${name === 'offline' ? 'from the offline copy, server stopped' : 'from the server'}, medians of ${list.length}: ` +
              `first draw ${median(list.map((t) => t.draw)).toFixed(0)} ms (${each('draw')}), ` +
              `on screen ${median(list.map((t) => t.shown)).toFixed(0)} ms (${each('shown')})`);
}
const ratio = median(times.offline.map((t) => t.draw)) / median(times.online.map((t) => t.draw));
console.log(`first draw, offline copy / server: ${ratio.toFixed(2)}`);
