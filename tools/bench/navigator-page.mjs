// Page benchmark of the navigator and the GenoMap tabs on a generated 5,000-person document (two
// GenoMaps of 2,500 people each) in headless Chromium at 1280 x 820, each step timed in the page
// to its return, to a forced style and layout, and to the next frame (requestAnimationFrame, then
// a task):
//   - one keystroke in the search field (typing "lastname12", one character at a time, and
//     deleting it again): the filter over all 5,000 people, the sort and up to 500 rows,
//   - one change transaction with the people list (500 rows) and the tabs filled (the command
//     male; the new person selected, so the details panel shows it too),
//   - a click on the other GenoMap's tab: that GenoMap fitted and drawn whole, the list and tabs
//     rebuilt,
// against baselines measured in the same run: an empty step to the next frame, and the same
// change and tab click on a 7-person document (arpad.gno, whose other GenoMaps are empty).
//   node tools/bench/navigator-page.mjs [runs] [people]
// RW_WEB_ROOT names another build of the page to measure (for before-and-after comparisons).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage } from '../../tests/e2e/browser.mjs';
import { familyTreeParts } from './family-tree.mjs';
import { pageTiming, report } from './page_helpers.mjs';

const runs = Number(process.argv[2] || 21);
const peopleCount = Number(process.argv[3] || 5000);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const arpad = fs.readFileSync(path.join(root, 'tests', 'fixtures', 'genopro', 'arpad.gno')).toString('base64');

// Two trees of half the people each, the second on GenoMap2.
function twoSheetsXml(people) {
  const half = Math.floor(people / 2);
  const first = familyTreeParts(half);
  const second = familyTreeParts(people - half, { map: 'GenoMap2', first: half + 1 });
  const join = (key) => first[key].join('') + second[key].join('');
  return '<GenoPro><Global><Display><Tag>YoB_YoD</Tag></Display><ActiveGenoMap>GenoMap1</ActiveGenoMap></Global>' +
    '<GenoMaps><GenoMap Name="GenoMap1"/><GenoMap Name="GenoMap2"/></GenoMaps>' +
    `<Individuals>${join('individuals')}</Individuals><Families>${join('families')}</Families>` +
    `<PedigreeLinks>${join('links')}</PedigreeLinks></GenoPro>`;
}

// In the page, besides the timing (page_helpers.mjs): the other tab clicked, the rows counted.
const windowHelpers = () => {
  // A click on the tab of the GenoMap that is not active, as the user makes it.
  window.benchOtherTab = () => document.querySelector('#mapTabs .maptab:not(.on)').click();
  window.benchRows = () => document.querySelectorAll('#people > li').length;
};

// The change transactions and tab clicks of one document.
const changesAndSwitches = async (runs) => {
  const rw = window.rootweaver;
  const change = [], tabs = [];
  for (let i = 0; i < runs; i++) change.push(await window.benchTime(() => rw.command('male')));
  // Builds without the tabs (before-and-after comparisons) have no tab click to time.
  if (document.querySelector('#mapTabs .maptab'))
    for (let i = 0; i < runs; i++) tabs.push(await window.benchTime(window.benchOtherTab));
  return { change, tabs, rows: window.benchRows() };
};

const browser = await startBrowser({
  context: { viewport: { width: 1280, height: 820 }, serviceWorkers: 'block' },
  serve: process.env.RW_WEB_ROOT ? { root: process.env.RW_WEB_ROOT } : {},
});
const { page, errors } = await openPage(browser);
await page.evaluate(pageTiming, ['#people', '#world']);
await page.evaluate(windowHelpers);

// The small document first: its change and tab click are the baselines.
await page.evaluate((base64) => window.benchOpen('arpad.gno', Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))), arpad);
await page.waitForFunction(() => document.getElementById('docName').value === 'arpad');
await page.waitForTimeout(1500);
const empty = await page.evaluate(async (runs) => {
  const steps = [];
  for (let i = 0; i < runs; i++) steps.push(await window.benchTime(() => {}));
  return steps;
}, runs);
const small = await page.evaluate(changesAndSwitches, runs);

await page.evaluate((xml) => window.benchOpen('people.xml', new TextEncoder().encode(xml)), twoSheetsXml(peopleCount));
await page.waitForFunction(() => document.getElementById('docName').value === 'people');
// The app's warm-up and the first fit are over before measuring.
await page.waitForTimeout(1500);
const status = await page.textContent('#status');

const keystroke = await page.evaluate(async (runs) => {
  const field = document.getElementById('search');
  const type = (value) => {
    field.value = value;
    field.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const steps = [], rows = [];
  const word = 'lastname12';
  while (steps.length < runs) {
    for (let n = 1; n <= word.length && steps.length < runs; n++) {
      steps.push(await window.benchTime(() => type(word.slice(0, n))));
      rows.push(window.benchRows());
    }
    for (let n = word.length - 1; n >= 0 && steps.length < runs; n--) {
      steps.push(await window.benchTime(() => type(word.slice(0, n))));
      rows.push(window.benchRows());
    }
  }
  type('');
  return { steps, rows };
}, runs);
const large = await page.evaluate(changesAndSwitches, runs);
await browser.close();

console.log(`document: ${status}; ${large.rows} rows in the list; rows per keystroke ${Math.min(...keystroke.rows)} to ${Math.max(...keystroke.rows)}`);
report('baseline: an empty step to the next frame', empty);
report('baseline: change transaction on arpad.gno (7 people)', small.change, empty);
report('baseline: tab click on arpad.gno (to an empty GenoMap and back)', small.tabs, empty);
report(`a keystroke in the search field (${peopleCount} people)`, keystroke.steps, empty);
report(`change transaction with the list and tabs filled (${peopleCount} people)`, large.change, small.change);
report(`tab click to the other GenoMap (${peopleCount / 2} people each, fitted and drawn whole)`, large.tabs, small.tabs);
if (errors.length) console.log('page errors:', errors);
