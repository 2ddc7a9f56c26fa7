// Page benchmark of the editor on a large tree (IvarKingOfDublin.ged, 1,288 people, or the GEDCOM
// file RW_BENCH_GED names, such as the generated tree that `RW_BENCH_GEDCOM_OUT=FILE
// RW_BENCH_GEDCOM_PEOPLE=3000 build/native/bin/bench_gedcom --benchmark_filter=import_lines/1000`
// writes) in headless Chromium at 1280 x 820:
//   - the import into an arranged, drawn document, each run in a fresh page: right when the page
//     is ready (the engine's code still cold) and after 1.5 s of idle time (the app's warm-up run
//     has passed; a user picks a file later than that),
//   - one change transaction including the redraw of every region (adding a person, who is then
//     selected and shown in the details panel), and the undo and redo of such changes,
//   - one field committed from the details panel (a nickname of that person),
//   - one move-preview step while dragging a person,
//   - the memory held by 200 undo snapshots.
// Each timed step is reported three ways: the app's own work (the call returns), that plus the
// browser's style and layout of the result (forced by reading a box), and until the next frame
// has been produced (requestAnimationFrame, then a task). A long import first shows itself in a
// frame and runs after it: its frame is the first one that shows the imported document.
//   node tools/bench/editor-page.mjs [runs] [import runs]
// RW_WEB_ROOT names another build of the page to measure; RW_BASELINE_ROOT a build to measure
// against in the same run (page_builds.mjs: the two take their steps in turn), with the ratio of
// the medians.
import fs from 'node:fs';
import path from 'node:path';
import { startBuilds, openBuild, alternate, summary } from './page_builds.mjs';
import { ivarBase64, median, pageTiming } from './page_helpers.mjs';

const gedName = process.env.RW_BENCH_GED ? path.basename(process.env.RW_BENCH_GED) : 'IvarKingOfDublin.ged';
const docName = gedName.replace(/\.ged$/i, '');
const gedBase64 = process.env.RW_BENCH_GED ? fs.readFileSync(process.env.RW_BENCH_GED).toString('base64') : ivarBase64;

const runs = Number(process.argv[2] || 21);
const importRuns = Number(process.argv[3] || 5);

// Imports the tree as the file picker hands it over: bytes into the app's memory, then rw_file.
async function importOnce(page) {
  return page.evaluate(async ([base64, name, shown]) => {
    const rw = window.rootweaver;
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const ptr = rw.module._malloc(bytes.length);
    rw.module.HEAPU8.set(bytes, ptr);
    const t0 = performance.now();
    const t = await window.benchTime(() => rw.ccall('rw_file', null, ['string', 'number', 'number', 'string', 'number', 'number'],
      ['file', 0, 1, name, ptr, bytes.length]));
    rw.module._free(ptr);
    // The frame that paints the imported document: the first whose animation callback finds it
    // in place (its view is fitted in that frame).
    await new Promise((resolve) => {
      const look = () => (document.getElementById('docName').value === shown ? setTimeout(resolve, 0) : requestAnimationFrame(look));
      requestAnimationFrame(look);
    });
    t.frame = performance.now() - t0;
    return t;
  }, [gedBase64, gedName, docName]);
}

const { browser, builds, close } = await startBuilds();

// Imports, each in a fresh page of a fresh context.
const importOf = async (build, kind) => {
  const { context, page } = await openBuild(browser, build);
  await page.evaluate(pageTiming);
  if (kind === 'idle') await page.waitForTimeout(1500);
  const t = await importOnce(page);
  await context.close();
  return t;
};
const idleImports = await alternate(builds, importRuns, 1, (build) => importOf(build, 'idle'));
const coldImports = await alternate(builds, importRuns, 1, (build) => importOf(build, 'cold'));

// One editor per build with the tree open, its steps taken in turn.
const editors = [];
for (const build of builds) {
  const { page, errors } = await openBuild(browser, build);
  await page.evaluate(pageTiming);
  await importOnce(page);
  await page.waitForFunction((name) => document.getElementById('docName').value === name, docName);
  editors.push({ page, errors, people: await page.textContent('#status') });
}
const batch = 3;
const change = await alternate(builds, runs, batch, (build, b) =>
  editors[b].page.evaluate(() => window.benchTime(() => window.rootweaver.command('male'))));
// A field of the details panel committed for the selected person (builds that have the panel).
const commit = await alternate(builds, runs, batch, (build, b, k) => editors[b].page.evaluate((k) => {
  const rw = window.rootweaver;
  if (!rw.module._rw_panel_field) return null;
  const id = document.querySelector('#world .obj.ind.sel').dataset.id;
  return window.benchTime(() => rw.ccall('rw_panel_field', null, ['string', 'string', 'string'], [id, 'f-Nick', 'Nick ' + k]));
}, k));
// Drag the selected person: one pointer-down, then moves that each change the snapped offset;
// each batch is one drag, cancelled at its end.
const preview = await alternate(builds, runs, batch, (build, b, k) => editors[b].page.evaluate(([k, batch]) => {
  const rw = window.rootweaver;
  const person = document.querySelector('#world .obj.ind.sel');
  if (!window.benchDrag) {
    const box = person.getBoundingClientRect();
    window.benchDrag = { x: box.left + box.width / 2, y: box.top + box.height / 2, id: person.dataset.id };
  }
  const { x, y, id } = window.benchDrag;
  const send = (type, dx) => rw.ccall('rw_pointer', null, ['string'], [JSON.stringify({ type, id: 1, kind: 'mouse', button: 0, x: x + dx, y, obj: type === 'down' ? id : '' })]);
  const step = k % batch;
  if (step === 0) send('down', 0);
  return window.benchTime(() => send('move', (step + 1) * 12)).then((t) => {
    if (step === batch - 1) send('cancel', (step + 1) * 12);
    return t;
  });
}, [k, batch]));
// The undo of the changes above, one at a time, and their redo.
const undo = await alternate(builds, runs, batch, (build, b) =>
  editors[b].page.evaluate(() => window.benchTime(() => window.rootweaver.command('undo'))));
const redo = await alternate(builds, runs, batch, (build, b) =>
  editors[b].page.evaluate(() => window.benchTime(() => window.rootweaver.command('redo'))));
const ends = [];
for (const { page } of editors) {
  ends.push(await page.evaluate(() => {
    const rw = window.rootweaver;
    rw.ccall('rw_pointer', null, ['string'], [JSON.stringify({ type: 'cancel', id: 1, kind: 'mouse', button: 0, x: 0, y: 0, obj: '' })]);
    const problems = document.getElementById('problemCount');
    for (let i = 0; i < 200; i++) rw.command('label');
    return { problems: problems ? problems.textContent : '', snapshotBytes: rw.ccall('rw_snapshot_bytes', 'number', [], []),
             xmlBytes: rw.xml().length, drawn: document.querySelectorAll('#world > .obj').length };
  }));
}
await close();

const report = (title, perBuild) => {
  console.log(title);
  perBuild.forEach((list, b) => {
    const samples = list.filter((t) => t);
    if (!samples.length) {
      console.log(`  ${builds[b].name}: not in this build`);
      return;
    }
    console.log(`  ${builds[b].name} (n=${samples.length})`);
    console.log(`    app work:               ${summary(samples.map((t) => t.app))}`);
    console.log(`    with style and layout:  ${summary(samples.map((t) => t.layout))}`);
    console.log(`    until the next frame:   ${summary(samples.map((t) => t.frame))}`);
  });
  if (perBuild.length === 2 && perBuild.every((list) => list.some((t) => t))) {
    const ratio = (key) => (median(perBuild[0].filter((t) => t).map((t) => t[key])) /
                            median(perBuild[1].filter((t) => t).map((t) => t[key]))).toFixed(2);
    console.log(`  against the baseline: app work ${ratio('app')}x, to the frame ${ratio('frame')}x`);
  }
};
builds.forEach((build, b) => console.log(`${build.name}: ${editors[b].people}; ${ends[b].drawn} object groups drawn around the view; ` +
  `problems counted: ${ends[b].problems || 0}; 200 undo steps ${(ends[b].snapshotBytes / 1048576).toFixed(2)} MiB ` +
  `(document ${(ends[b].xmlBytes / 1024).toFixed(0)} KiB)`));
report(`import of ${gedName}, arranged and drawn, fresh page, 1.5 s after ready`, idleImports);
report(`import of ${gedName}, arranged and drawn, fresh page, at once when ready`, coldImports);
report('change transaction with redraw (command male; the new person selected)', change);
report('undo with redraw', undo);
report('redo with redraw', redo);
report('field commit from the details panel (a nickname)', commit);
report('move preview step', preview);
editors.forEach(({ errors }, b) => { if (errors.length) console.log(`page errors (${builds[b].name}):`, errors); });
