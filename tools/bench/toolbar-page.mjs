// Page benchmark of the toolbars and menus in headless Chromium at 1280 x 820:
//   - the toolbars built with every glyph drawn anew (the glyph cache emptied first: as at start
//     or after a change of notation), against the same build with the glyphs cached,
//   - one toolbar refresh (the step of redraw) after the selection changed, with
//     IvarKingOfDublin.ged (1,288 people) open, the app's own work,
//   - the "All commands" menu opened with that tree open.
// Each build and opening is timed to the app's return, to the forced style and layout of the
// result, and to the next frame (requestAnimationFrame, then a task); medians over the runs.
//   node tools/bench/toolbar-page.mjs [runs]
// RW_WEB_ROOT names another build of the page to measure.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage } from '../../tests/e2e/browser.mjs';

const runs = Number(process.argv[2] || 21);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const gedBase64 = fs.readFileSync(path.join(root, 'tests', 'fixtures', 'gedcom', 'IvarKingOfDublin.ged')).toString('base64');
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

const timingHelpers = () => {
  window.benchTime = async (step, measured) => {
    const t0 = performance.now();
    step();
    const t1 = performance.now();
    document.getElementById(measured).getBoundingClientRect();
    const t2 = performance.now();
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    return { app: t1 - t0, layout: t2 - t0, frame: performance.now() - t0 };
  };
};

const browser = await startBrowser({
  context: { viewport: { width: 1280, height: 820 }, serviceWorkers: 'block' },
  serve: process.env.RW_WEB_ROOT ? { root: process.env.RW_WEB_ROOT } : {},
});

// The first rebuild in a fresh page, then `runs` more, each with and without the glyph cache.
const builds = { firstCold: [], cold: [], warm: [] };
for (let page = 0; page < 5; page++) {
  const { page: p } = await openPage(browser);
  await p.evaluate(timingHelpers);
  builds.firstCold.push(await p.evaluate(() => window.benchTime(() => window.rootweaver.ccall('rw_rebuild_toolbars', null, ['number'], [1]), 'toolbar')));
  if (page === 0) {
    for (let i = 0; i < runs; i++) {
      builds.cold.push(await p.evaluate(() => window.benchTime(() => window.rootweaver.ccall('rw_rebuild_toolbars', null, ['number'], [1]), 'toolbar')));
      builds.warm.push(await p.evaluate(() => window.benchTime(() => window.rootweaver.ccall('rw_rebuild_toolbars', null, ['number'], [0]), 'toolbar')));
    }
  }
  await p.close();
}

const { page } = await openPage(browser);
await page.evaluate(timingHelpers);
await page.evaluate((base64) => {
  const rw = window.rootweaver;
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const ptr = rw.module._malloc(bytes.length);
  rw.module.HEAPU8.set(bytes, ptr);
  rw.ccall('rw_file', null, ['string', 'number', 'number', 'string', 'number', 'number'], ['file', 0, 1, 'IvarKingOfDublin.ged', ptr, bytes.length]);
  rw.module._free(ptr);
}, gedBase64);
await page.waitForFunction(() => document.getElementById('docName').value === 'IvarKingOfDublin');
await page.waitForTimeout(500);
const refresh = await page.evaluate((n) => window.rootweaver.ccall('rw_time_toolbar_refresh', 'number', ['number'], [n]), runs * 4 + 1);
const allCommands = [];
for (let i = 0; i < runs; i++) {
  allCommands.push(await page.evaluate(() => window.benchTime(() => document.getElementById('moreBtn').click(), 'menus')));
  await page.evaluate(() => window.rootweaver.ccall('rw_ui', null, ['string', 'string', 'string', 'number', 'number'], ['outside', '', 'mouse', 0, 0]));
}
await browser.close();

const report = (name, list) => {
  const line = ['app', 'layout', 'frame'].map((k) => `${k} ${median(list.map((t) => t[k])).toFixed(2)} ms`).join(', ');
  console.log(`${name.padEnd(34)} ${line}  (n=${list.length})`);
};
console.log(`Toolbars and menus in Chromium, medians${process.env.RW_WEB_ROOT ? ' of ' + process.env.RW_WEB_ROOT : ''}`);
report('build, glyphs drawn (first in page)', builds.firstCold);
report('build, glyphs drawn', builds.cold);
report('build, glyphs cached', builds.warm);
console.log(`${'refresh after a selection change'.padEnd(34)} app ${refresh.toFixed(3)} ms  (n=${runs * 4 + 1}, IvarKingOfDublin open)`);
report('"All commands" opened', allCommands);
