// Page benchmark of the editor on a large tree (IvarKingOfDublin.ged, 1,288 people) in headless
// Chromium at 1280 x 820:
//   - the import into an arranged, drawn document, each run in a fresh page: right when the page
//     is ready (the engine's code still cold) and after 1.5 s of idle time (the app's warm-up run
//     has passed; a user picks a file later than that),
//   - one change transaction including the redraw of every region (adding a person, who is then
//     selected and shown in the details panel),
//   - one field committed from the details panel (a nickname of that person),
//   - one move-preview step while dragging a person,
//   - the memory held by 200 undo snapshots.
// Each timed step is reported three ways: the app's own work (the call returns), that plus the
// browser's style and layout of the result (forced by reading a box), and until the next frame
// has been produced (requestAnimationFrame, then a task).
//   node tools/bench/editor-page.mjs [runs] [import runs]
// RW_WEB_ROOT names another build of the page to measure (for before-and-after comparisons).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage } from '../../tests/e2e/browser.mjs';
import { pageTiming, report } from './page-timing.mjs';

const runs = Number(process.argv[2] || 21);
const importRuns = Number(process.argv[3] || 5);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const ged = path.resolve(root, 'tests', 'fixtures', 'gedcom', 'IvarKingOfDublin.ged');
const gedBase64 = fs.readFileSync(ged).toString('base64');

// Imports the tree as the file picker hands it over: bytes into the app's memory, then rw_file.
async function importOnce(page) {
  return page.evaluate(async (base64) => {
    const rw = window.rootweaver;
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const ptr = rw.module._malloc(bytes.length);
    rw.module.HEAPU8.set(bytes, ptr);
    const t = await window.benchTime(() => rw.ccall('rw_file', null, ['string', 'number', 'number', 'string', 'number', 'number'],
      ['file', 0, 1, 'IvarKingOfDublin.ged', ptr, bytes.length]));
    rw.module._free(ptr);
    // The view is fitted at the next frame; its drawing is part of the import the user sees.
    return t;
  }, gedBase64);
}

// Service workers blocked: the offline copy's installation would run during the measured imports.
const browser = await startBrowser({
  context: { viewport: { width: 1280, height: 820 }, serviceWorkers: 'block' },
  serve: process.env.RW_WEB_ROOT ? { root: process.env.RW_WEB_ROOT } : {},
});
const imports = { cold: [], idle: [] };
for (let i = 0; i < importRuns; i++) {
  for (const kind of ['cold', 'idle']) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 820 }, serviceWorkers: 'block' });
    const { page } = await openPage(browser, '', context);
    await page.evaluate(pageTiming, ['#canvas', '#world']);
    if (kind === 'idle') await page.waitForTimeout(1500);
    imports[kind].push(await importOnce(page));
    await context.close();
  }
}

const { page } = await openPage(browser);
await page.evaluate(pageTiming, ['#canvas', '#world']);
await importOnce(page);
await page.waitForFunction(() => document.getElementById('docName').value === 'IvarKingOfDublin');
const people = await page.textContent('#status');

const result = await page.evaluate(async (runs) => {
  const rw = window.rootweaver;
  const change = [];
  for (let i = 0; i < runs; i++) change.push(await window.benchTime(() => rw.command('male')));
  // A field of the details panel committed for the selected person (builds that have the panel).
  const person = document.querySelector('#world .obj.ind.sel');
  const id = person.dataset.id;
  const commit = [];
  if (rw.module._rw_panel_field)
    for (let i = 0; i < runs; i++)
      commit.push(await window.benchTime(() => rw.ccall('rw_panel_field', null, ['string', 'string', 'string'], [id, 'f-Nick', 'Nick ' + i])));
  const problems = document.getElementById('problemCount').textContent;
  // Drag the last person: one pointer-down, then moves that each change the snapped offset.
  const box = person.getBoundingClientRect();
  const x = box.left + box.width / 2, y = box.top + box.height / 2;
  const send = (type, dx) => rw.ccall('rw_pointer', null, ['string'], [JSON.stringify({ type, id: 1, kind: 'mouse', button: 0, x: x + dx, y, obj: type === 'down' ? id : '' })]);
  send('down', 0);
  const preview = [];
  for (let i = 1; i <= runs; i++) preview.push(await window.benchTime(() => send('move', i * 12)));
  send('cancel', runs * 12);
  for (let i = 0; i < 200; i++) rw.command('label');
  return { change, commit, problems, preview, snapshotBytes: rw.ccall('rw_snapshot_bytes', 'number', [], []), xmlBytes: rw.xml().length,
           drawn: document.querySelectorAll('#world > .obj').length };
}, runs);
await browser.close();

console.log(`document: ${people}; ${result.drawn} object groups drawn around the view`);
report('import of IvarKingOfDublin.ged, arranged and drawn, fresh page, 1.5 s after ready', imports.idle);
report('import of IvarKingOfDublin.ged, arranged and drawn, fresh page, at once when ready', imports.cold);
report('change transaction with redraw (command male; the new person selected)', result.change);
if (result.commit.length) report(`field commit from the details panel (problems counted: ${result.problems || 0})`, result.commit);
else console.log('field commit from the details panel: not in this build');
report('move preview step', result.preview);
console.log(`200 undo snapshots: ${(result.snapshotBytes / 1048576).toFixed(1)} MiB of XML text (document ${(result.xmlBytes / 1024).toFixed(0)} KiB)`);
