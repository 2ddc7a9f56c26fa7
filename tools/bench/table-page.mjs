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
// RW_WEB_ROOT names another build of the page to measure; RW_BASELINE_ROOT a build to measure
// against in the same run (page_builds.mjs: the two take their steps in turn), with the ratio of
// the medians.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBuilds, openBuild, alternate, summary } from './page_builds.mjs';
import { familyTreeXml } from './family-tree.mjs';
import { median, pageTiming } from './page_helpers.mjs';

const runs = Number(process.argv[2] || 21);
const peopleCount = Number(process.argv[3] || 5000);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const arpad = fs.readFileSync(path.join(root, 'tests', 'fixtures', 'genopro', 'arpad.gno')).toString('base64');

// In the page, besides the timing (page_helpers.mjs): closing the dialog, typing into the filter.
const dialogHelpers = () => {
  window.benchClose = () => window.rootweaver.ccall('rw_dialog', null, ['string', 'string'], ['', '{}']);
  window.benchType = (value) => {
    const filter = document.querySelector('.modal input.filter');
    filter.value = value;
    filter.dispatchEvent(new Event('input', { bubbles: true }));
  };
};

const { browser, builds, close } = await startBuilds();
const pages = [];
for (const build of builds) {
  const { page, errors } = await openBuild(browser, build);
  await page.evaluate(pageTiming, ['.modal']);
  await page.evaluate(dialogHelpers);
  pages.push({ page, errors });
}
// The small document first: its dialog is the baseline of opening.
for (const { page } of pages) {
  await page.evaluate((base64) => window.benchOpen('arpad.gno', Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))), arpad);
  await page.waitForFunction(() => document.getElementById('docName').value === 'arpad');
}
const empty = await alternate(builds, runs, 3, (build, b) => pages[b].page.evaluate(() => window.benchTime(() => {})));
const smallOpen = await alternate(builds, runs, 3, (build, b) => pages[b].page.evaluate(async () => {
  const t = await window.benchTime(() => window.rootweaver.command('table'));
  window.benchClose();
  return t;
}));

const xml = familyTreeXml(peopleCount);
for (const { page } of pages) {
  await page.evaluate((xml) => window.benchOpen('people.xml', new TextEncoder().encode(xml)), xml);
  await page.waitForFunction(() => document.getElementById('docName').value === 'people');
}
// The app's warm-up and the first fit are over before measuring.
await pages[0].page.waitForTimeout(1500);
const status = await pages[0].page.textContent('#status');

const largeOpen = await alternate(builds, runs, 3, (build, b, k) => pages[b].page.evaluate(async (last) => {
  const t = await window.benchTime(() => window.rootweaver.command('table'));
  if (!last) window.benchClose();
  return t;
}, k === runs - 1));
// Keystrokes: "lastname12" typed and deleted again, a character at a time.
const word = 'lastname12';
const typed = (k) => {
  const n = k % (2 * word.length);
  return n < word.length ? word.slice(0, n + 1) : word.slice(0, 2 * word.length - 1 - n);
};
const keystroke = await alternate(builds, runs, 3, (build, b, k) => pages[b].page.evaluate((value) =>
  window.benchTime(() => window.benchType(value)), typed(k)));
const drawn = [];
for (const { page } of pages) {
  drawn.push(await page.evaluate(() => {
    window.benchType('');
    return document.querySelectorAll('#tableRows tr:not(.pad)').length;
  }));
}
// Alternately a jump far away and a step of a third of a window.
const scroll = await alternate(builds, runs, 3, (build, b, k) => pages[b].page.evaluate((k) => {
  const scroller = document.querySelector('.table-scroll');
  const top = k % 2 ? scroller.scrollTop + scroller.clientHeight / 3 : ((k * 7919) % 4800) * 30;
  return window.benchTime(() => { scroller.scrollTop = top; });
}, k));
const ends = [];
for (const { page } of pages) {
  ends.push(await page.evaluate(() => ({ afterScroll: document.querySelectorAll('#tableRows tr:not(.pad)').length,
                                          count: document.getElementById('tableCount').textContent })));
}
// Column 7 is Birth Date. A cell drawn as text gets its field when it takes the focus, before
// the timed commit.
const edit = await alternate(builds, runs, 3, async (build, b, k) => {
  await pages[b].page.evaluate(() => {
    const placeholder = document.querySelector('#tableRows tr:not(.pad) td:nth-child(7) [data-dialog-focus]');
    if (placeholder) placeholder.focus();
  });
  return pages[b].page.evaluate((k) => {
  const field = document.querySelector('#tableRows tr:not(.pad) td:nth-child(7) input');
  return window.benchTime(() => {
    field.value = `${1 + k % 28} Apr ${1700 + k}`;
    field.dispatchEvent(new Event('change', { bubbles: true }));
  });
  }, k);
});
await close();

const report = (title, perBuild, baseline) => {
  console.log(title);
  perBuild.forEach((list, b) => {
    console.log(`  ${builds[b].name} (n=${list.length})`);
    console.log(`    app work:               ${summary(list.map((t) => t.app))}`);
    console.log(`    with style and layout:  ${summary(list.map((t) => t.layout))}`);
    console.log(`    until the next frame:   ${summary(list.map((t) => t.frame))}`);
    if (baseline) {
      const ratio = median(list.map((t) => t.frame)) / median(baseline[b].map((t) => t.frame));
      console.log(`    to the frame, against the step's baseline: ${ratio.toFixed(2)}x`);
    }
  });
  if (perBuild.length === 2) {
    const ratio = (key) => (median(perBuild[0].map((t) => t[key])) / median(perBuild[1].map((t) => t[key]))).toFixed(2);
    console.log(`  against the baseline build: app work ${ratio('app')}x, to the frame ${ratio('frame')}x`);
  }
};
builds.forEach((build, b) => console.log(`${build.name}: ${status}; table "${ends[b].count}", ${drawn[b]} rows in the page ` +
  `(${ends[b].afterScroll} after scrolling)`));
report('an empty step to the next frame', empty);
report('Table Layout opening on arpad.gno (7 people)', smallOpen, empty);
report(`Table Layout opening on ${peopleCount} people`, largeOpen, smallOpen);
report('a keystroke in the filter', keystroke, empty);
report('a scroll of the grid', scroll, empty);
report('a committed cell (one change with the redraw)', edit, empty);
pages.forEach(({ errors }, b) => { if (errors.length) console.log(`page errors (${builds[b].name}):`, errors); });
