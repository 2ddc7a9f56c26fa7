// Page benchmark of the editor on a large tree: opens IvarKingOfDublin.ged (1,288 people,
// arranged by the import) in headless Chromium, then measures
//   - one change transaction including the redraw of every region (adding a person, median),
//   - one move-preview step while dragging a person (median),
//   - the import itself,
//   - the memory held by 200 undo snapshots.
//   node tools/bench/editor-page.mjs [runs]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage } from '../../tests/e2e/browser.mjs';

const runs = Number(process.argv[2] || 21);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const ged = path.resolve(root, '..', 'shared', 'fixtures', 'gedcom', 'IvarKingOfDublin.ged');
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

const browser = await startBrowser({ context: { viewport: { width: 1280, height: 820 } } });
const { page } = await openPage(browser);
const importStart = Date.now();
await page.setInputFiles('#file', ged);
await page.waitForFunction(() => document.getElementById('docName').value === 'IvarKingOfDublin', null, { timeout: 120000 });
const importMs = Date.now() - importStart;
const people = await page.textContent('#status');

const result = await page.evaluate((runs) => {
  const rw = window.rootweaver;
  const change = [];
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    rw.command('male');
    change.push(performance.now() - t0);
  }
  // Drag the last person: one pointer-down, then moves that each change the snapped offset.
  const id = document.querySelector('#world .obj.ind.sel').dataset.id;
  const box = document.querySelector('#world .obj.ind.sel').getBoundingClientRect();
  const x = box.left + box.width / 2, y = box.top + box.height / 2;
  const send = (type, dx) => rw.ccall('rw_pointer', null, ['string'], [JSON.stringify({ type, id: 1, kind: 'mouse', button: 0, x: x + dx, y, obj: type === 'down' ? id : '' })]);
  send('down', 0);
  const preview = [];
  for (let i = 1; i <= runs; i++) {
    const t0 = performance.now();
    send('move', i * 12);
    preview.push(performance.now() - t0);
  }
  send('cancel', runs * 12);
  for (let i = 0; i < 200; i++) rw.command('label');
  return { change, preview, snapshotBytes: rw.ccall('rw_snapshot_bytes', 'number', [], []), xmlBytes: rw.xml().length };
}, runs);
await browser.close();

const fmt = (xs) => `median ${median(xs).toFixed(2)} ms (min ${Math.min(...xs).toFixed(2)}, max ${Math.max(...xs).toFixed(2)}, n=${xs.length})`;
console.log(`document: ${people}`);
console.log(`import of IvarKingOfDublin.ged through the file picker, arranged and drawn: ${importMs} ms (wall, one run)`);
console.log(`change transaction with redraw (command male): ${fmt(result.change)}`);
console.log(`move preview step: ${fmt(result.preview)}`);
console.log(`200 undo snapshots: ${(result.snapshotBytes / 1048576).toFixed(1)} MiB of XML text (document ${(result.xmlBytes / 1024).toFixed(0)} KiB)`);
