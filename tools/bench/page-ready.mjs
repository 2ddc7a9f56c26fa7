// Page benchmark: time from navigation start to the app's first draw in headless Chromium
// (median of N fresh loads), and the size of the compiled app raw and gzipped.
//   node tools/bench/page-ready.mjs [runs]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { startBrowser } from '../../tests/e2e/browser.mjs';

const runs = Number(process.argv[2] || 5);
const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'wasm', 'web');
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

const browser = await startBrowser();
const times = [];
for (let i = 0; i < runs; i++) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(browser.url + 'index.html');
  await page.waitForSelector('html[data-ready="1"]');
  times.push(await page.evaluate(() => performance.getEntriesByName('rootweaver-first-draw')[0].startTime));
  await context.close();
}
await browser.close();

for (const name of ['rootweaver.wasm', 'rootweaver.js', 'host.js', 'index.html', 'style.css']) {
  const data = fs.readFileSync(path.join(web, name));
  console.log(`${name}: ${data.length} bytes raw, ${zlib.gzipSync(data, { level: 9 }).length} bytes gzip`);
}
console.log(`first draw after navigation start, ms: ${times.map((t) => t.toFixed(1)).join(', ')}`);
console.log(`median of ${runs}: ${median(times).toFixed(1)} ms`);
