// Page benchmark of the toolbars and menus in headless Chromium at 1280 x 820:
//   - the toolbars built with every glyph drawn anew (the glyph cache emptied first: as at start
//     or after a change of notation), against the same build with the glyphs cached,
//   - one toolbar refresh (the step of redraw) after the selection changed, with
//     IvarKingOfDublin.ged (1,288 people) open, the app's own work,
//   - the "All commands" menu opened with that tree open,
//   - two references timed the same way: a step that does nothing (the floor of the frame times on
//     this machine) and a change of the status text (what any repaint of the window costs with
//     the tree drawn: Chromium sorts the drawing's paint into layers again for every frame that
//     paints something new).
// Each build and opening is timed to the app's return, to the forced style and layout of the
// result, and to the next frame (requestAnimationFrame, then a task); medians over the runs.
//   node tools/bench/toolbar-page.mjs [runs]
// RW_WEB_ROOT names another build of the page to measure.
import { startBrowser, openPage } from '../../tests/e2e/browser.mjs';
import { ivarBase64, median, pageTiming } from './page_helpers.mjs';

const runs = Number(process.argv[2] || 21);
// The toolbars and the popup layer are what a step lays out.
const measured = ['#toolbar', '#menus'];

const browser = await startBrowser({
  context: { viewport: { width: 1280, height: 820 }, serviceWorkers: 'block' },
  serve: process.env.RW_WEB_ROOT ? { root: process.env.RW_WEB_ROOT } : {},
});

// The first rebuild in a fresh page, then `runs` more, each with and without the glyph cache.
const builds = { firstCold: [], cold: [], warm: [] };
for (let page = 0; page < 5; page++) {
  const { page: p } = await openPage(browser);
  await p.evaluate(pageTiming, measured);
  builds.firstCold.push(await p.evaluate(() => window.benchTime(() => window.rootweaver.ccall('rw_rebuild_toolbars', null, ['number'], [1]))));
  if (page === 0) {
    for (let i = 0; i < runs; i++) {
      builds.cold.push(await p.evaluate(() => window.benchTime(() => window.rootweaver.ccall('rw_rebuild_toolbars', null, ['number'], [1]))));
      builds.warm.push(await p.evaluate(() => window.benchTime(() => window.rootweaver.ccall('rw_rebuild_toolbars', null, ['number'], [0]))));
    }
  }
  await p.close();
}

const { page } = await openPage(browser);
await page.evaluate(pageTiming, measured);
await page.evaluate((base64) => {
  const rw = window.rootweaver;
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const ptr = rw.module._malloc(bytes.length);
  rw.module.HEAPU8.set(bytes, ptr);
  rw.ccall('rw_file', null, ['string', 'number', 'number', 'string', 'number', 'number'], ['file', 0, 1, 'IvarKingOfDublin.ged', ptr, bytes.length]);
  rw.module._free(ptr);
}, ivarBase64);
await page.waitForFunction(() => document.getElementById('docName').value === 'IvarKingOfDublin');
await page.waitForTimeout(500);
const refresh = await page.evaluate((n) => window.rootweaver.ccall('rw_time_toolbar_refresh', 'number', ['number'], [n]), runs * 4 + 1);
const allCommands = [];
const closing = [];
const nothing = [];
const statusText = [];
for (let i = 0; i < runs; i++) {
  nothing.push(await page.evaluate(() => window.benchTime(() => {})));
  statusText.push(await page.evaluate((n) => window.benchTime(() => { document.getElementById('status2').textContent = 'run ' + n; }), i));
  allCommands.push(await page.evaluate(() => window.benchTime(() => document.getElementById('moreBtn').click())));
  // Closed in a frame of its own, so that its repaint is not counted in the next opening.
  closing.push(await page.evaluate(() => window.benchTime(() => window.rootweaver.ccall('rw_ui', null,
    ['string', 'string', 'number', 'number'], ['outside', '', 0, 0]))));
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
report('"All commands" closed', closing);
report('nothing (the floor)', nothing);
report('status text changed (any repaint)', statusText);
