// Page benchmark of Table Layout on a generated 5,000-person document in headless Chromium at
// 1280 x 820, each step timed in the page to its return, to a forced style and layout, and to
// the next frame (requestAnimationFrame, then a task):
//   - opening the dialog on the people (the command `table`), closed again after each run,
//   - one keystroke in its filter (typing "lastname12", one character at a time, and deleting it
//     again), over all 5,000 rows,
//   - a scroll of the grid to another place (rows drawn around the view),
//   - a committed cell (a birth date): one change transaction with the redraw of the window,
// against two baselines measured in the same run: an empty step to the next frame, and opening
// the same dialog on a 7-person document (arpad.gno).
//   node tools/bench/table-page.mjs [runs] [people]
// RW_WEB_ROOT names another build of the page to measure (for before-and-after comparisons).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage } from '../../tests/e2e/browser.mjs';
import { familyTreeXml } from './family-tree.mjs';
import { pageTiming, report } from './page-timing.mjs';

const runs = Number(process.argv[2] || 21);
const peopleCount = Number(process.argv[3] || 5000);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const arpad = fs.readFileSync(path.join(root, 'tests', 'fixtures', 'genopro', 'arpad.gno')).toString('base64');

// In the page, besides the timing (page-timing.mjs): closing the dialog.
const windowHelpers = () => {
  window.benchClose = () => window.rootweaver.ccall('rw_dialog', null, ['string', 'string'], ['', '{}']);
};

const browser = await startBrowser({
  context: { viewport: { width: 1280, height: 820 }, serviceWorkers: 'block' },
  serve: process.env.RW_WEB_ROOT ? { root: process.env.RW_WEB_ROOT } : {},
});
const { page, errors } = await openPage(browser);
await page.evaluate(pageTiming, ['.modal']);
await page.evaluate(windowHelpers);

// The small document first: its dialog is the baseline of opening.
await page.evaluate((base64) => window.benchOpen('arpad.gno', Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))), arpad);
await page.waitForFunction(() => document.getElementById('docName').value === 'arpad');
const small = await page.evaluate(async (runs) => {
  const open = [], empty = [];
  for (let i = 0; i < runs; i++) {
    empty.push(await window.benchTime(() => {}));
    open.push(await window.benchTime(() => window.rootweaver.command('table')));
    window.benchClose();
  }
  return { open, empty };
}, runs);

await page.evaluate((xml) => window.benchOpen('people.xml', new TextEncoder().encode(xml)), familyTreeXml(peopleCount));
await page.waitForFunction(() => document.getElementById('docName').value === 'people');
// The app's warm-up and the first fit are over before measuring.
await page.waitForTimeout(1500);
const status = await page.textContent('#status');

const large = await page.evaluate(async (runs) => {
  const rw = window.rootweaver;
  const open = [], keystroke = [], scroll = [], edit = [];
  for (let i = 0; i < runs; i++) {
    open.push(await window.benchTime(() => rw.command('table')));
    if (i < runs - 1) window.benchClose();
  }
  const filter = document.querySelector('.modal input.filter');
  const type = (value) => {
    filter.value = value;
    filter.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const word = 'lastname12';
  while (keystroke.length < runs) {
    for (let n = 1; n <= word.length && keystroke.length < runs; n++) keystroke.push(await window.benchTime(() => type(word.slice(0, n))));
    for (let n = word.length - 1; n >= 0 && keystroke.length < runs; n--) keystroke.push(await window.benchTime(() => type(word.slice(0, n))));
  }
  type('');
  const rowCount = () => document.querySelectorAll('#tableRows tr:not(.pad)').length;
  const drawnRows = rowCount();
  const scroller = document.querySelector('.table-scroll');
  for (let i = 0; i < runs; i++) {
    // Alternately a jump far away and a step of a third of a window.
    const top = i % 2 ? scroller.scrollTop + scroller.clientHeight / 3 : ((i * 7919) % 4800) * 30;
    scroll.push(await window.benchTime(() => { scroller.scrollTop = top; }));
  }
  for (let i = 0; i < runs; i++) {
    const field = document.querySelector('#tableRows tr:not(.pad) td:nth-child(7) input');
    edit.push(await window.benchTime(() => {
      field.value = `${1 + i % 28} Apr ${1700 + i}`;
      field.dispatchEvent(new Event('change', { bubbles: true }));
    }));
  }
  return { open, keystroke, scroll, edit, drawnRows, afterScroll: rowCount(), count: document.getElementById('tableCount').textContent };
}, runs);
await browser.close();

console.log(`document: ${status}; table "${large.count}", ${large.drawnRows} rows in the page (${large.afterScroll} after scrolling)`);
report('baseline: an empty step to the next frame', small.empty);
report('baseline: Table Layout opening on arpad.gno (7 people)', small.open, small.empty);
report(`Table Layout opening on ${peopleCount} people`, large.open, small.open);
report('a keystroke in the filter', large.keystroke, small.empty);
report('a scroll of the grid', large.scroll, small.empty);
report('a committed cell (one change with the redraw)', large.edit, small.empty);
if (errors.length) console.log('page errors:', errors);
