// Table Layout in the page: an edit in the grid changes the drawing and is undone with the
// editor's undo; filter and sort; thousands of rows with only those in view in the page; the
// CSV export as a download.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage, openFile } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const arpad = path.join(root, 'tests', 'fixtures', 'genopro', 'arpad.gno');

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser.close(); });

const freshPage = async () => {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 820 } });
  const opened = await openPage(browser, '', context);
  return { ...opened, context };
};
const world = (page) => page.evaluate(() => window.rootweaver.ccall('rw_world_markup', 'string', [], []));
const xml = (page) => page.evaluate(() => window.rootweaver.xml());
// The values of a column as shown: an editable cell's text, or its field's value once it has one.
const columnValues = (page, n) => page.$$eval(`#tableRows tr:not(.pad) td:nth-child(${n})`, (cells) => cells.map((cell) => {
  const field = cell.querySelector('input, select');
  return field ? field.value : cell.textContent;
}));
const firstNames = (page) => columnValues(page, 3);

test('edit a birth date in the table, see the drawing change, undo it, filter and sort', async () => {
  const { page, errors, context } = await freshPage();
  await openFile(page, arpad, 'arpad');
  const drawnBefore = await world(page);
  const xmlBefore = await xml(page);
  assert.match(drawnBefore, /1180/, "Konstancia's year of birth is drawn");

  await page.evaluate(() => window.rootweaver.command('table'));
  await page.waitForSelector('.modal .grid');
  assert.equal(await page.textContent('#modalTitle'), 'Table Layout');
  assert.equal(await page.textContent('#tableCount'), '7 of 7');
  assert.equal(await page.inputValue('.modal select'), 'individuals');

  // Cells are found by their column's name; an editable one shows its value as text and takes
  // its field when it is clicked or reached with the keyboard.
  const konstancia = page.locator('#tableRows tr', { hasText: 'Konstancia' });
  const birth = konstancia.getByRole('textbox', { name: 'Birth Date' });
  assert.equal(await birth.textContent(), '17 Feb 1180');
  assert.equal(await page.locator('#tableRows input, #tableRows select').count(), 0, 'no fields before one is wanted');
  await birth.click();
  assert.equal(await page.evaluate(() => document.activeElement.tagName), 'INPUT');
  assert.equal(await birth.inputValue(), '17 Feb 1180');
  await birth.fill('3 Mar 1177');
  await birth.press('Enter');
  await page.waitForFunction(() => window.rootweaver.xml().includes('3 Mar 1177'));
  const drawnAfter = await world(page);
  assert.match(drawnAfter, /1177/, 'the drawing shows the new year');
  assert.doesNotMatch(drawnAfter, /1180/);
  assert.equal(await birth.inputValue(), '3 Mar 1177', 'the grid keeps the typed text');
  // Tab moves into the next cell's field.
  await page.keyboard.press('Tab');
  assert.deepEqual(await page.evaluate(() => [document.activeElement.tagName, document.activeElement.getAttribute('aria-label')]),
    ['INPUT', 'Birth Place']);

  // The row number shows the person on the GenoMap: selected behind the dialog.
  await konstancia.locator('button.rowlink').click();
  assert.match(await page.textContent('#status2'), /^1 selected/);

  // Close, undo with the keyboard, and the drawing is back.
  await page.click('.modal-foot button');
  assert.equal(await page.isVisible('.modal'), false);
  await page.keyboard.press('Control+z');
  assert.equal(await xml(page), xmlBefore);
  assert.match(await world(page), /1180/);

  // Reopened: filter and sort.
  await page.evaluate(() => window.rootweaver.command('table'));
  await page.waitForSelector('.modal .grid');
  assert.equal((await columnValues(page, 7))[0], '17 Feb 1180');
  await page.fill('.modal input.filter', 'Béla');
  await page.waitForFunction(() => document.getElementById('tableCount').textContent === '2 of 7');
  assert.deepEqual(await firstNames(page), ['Béla III.', 'Béla II.']);
  await page.click('.colhead:text("Birth Date")');
  assert.equal(await page.textContent('th[aria-sort="ascending"]'), 'Birth Date ▲');
  assert.deepEqual(await firstNames(page), ['Béla II.', 'Béla III.'], 'no date before ~1148');
  await page.click('.colhead:text("Birth Date")');
  assert.equal(await page.textContent('th[aria-sort="descending"]'), 'Birth Date ▼');
  assert.deepEqual(await firstNames(page), ['Béla III.', 'Béla II.']);
  // A choice: Jelena becomes male in one change; Escape closes only the dialog.
  await page.fill('.modal input.filter', '');
  await page.waitForFunction(() => document.getElementById('tableCount').textContent === '7 of 7');
  const jelena = page.locator('#tableRows tr', { hasText: 'Јелена' });
  const gender = jelena.getByRole('combobox', { name: 'Gender' });
  assert.equal(await gender.textContent(), 'F');
  await gender.focus();
  await gender.selectOption('M');
  await page.waitForFunction(() => /<Individual ID="ind00015">[\s\S]*?<Gender>M<\/Gender>/.test(window.rootweaver.xml()));
  await page.keyboard.press('Escape');
  assert.equal(await page.isVisible('.modal'), false);
  assert.deepEqual(errors, []);
  await context.close();
});

test('thousands of rows: only those in view are in the page, and the export holds them all', async () => {
  const { page, errors, context } = await freshPage();
  // 3000 people on one GenoMap, in a grid.
  await page.evaluate(() => {
    let individuals = '';
    for (let i = 1; i <= 3000; i++) {
      individuals += `<Individual ID="ind${i}"><Name><First>Person${i}</First></Name><Gender>${i % 2 ? 'M' : 'F'}</Gender>` +
        `<Position>${(i % 60) * 100},${Math.floor(i / 60) * -150}</Position></Individual>`;
    }
    const bytes = new TextEncoder().encode(`<GenoPro><Individuals>${individuals}</Individuals></GenoPro>`);
    const rw = window.rootweaver;
    const ptr = rw.module._malloc(bytes.length);
    rw.module.HEAPU8.set(bytes, ptr);
    rw.ccall('rw_file', null, ['string', 'number', 'number', 'string', 'number', 'number'], ['file', 0, 1, 'many.xml', ptr, bytes.length]);
    rw.module._free(ptr);
  });
  await page.waitForFunction(() => document.getElementById('docName').value === 'many');
  await page.evaluate(() => window.rootweaver.command('table'));
  await page.waitForSelector('.modal .grid');
  assert.equal(await page.textContent('#tableCount'), '3000 of 3000');
  const drawn = await page.locator('#tableRows tr:not(.pad)').count();
  assert.ok(drawn > 10 && drawn < 100, `${drawn} rows in the page`);

  // Rows are 30 pixels high, as the spacers count on; the scroll bar spans every row.
  const heights = await page.$$eval('#tableRows tr:not(.pad)', (rows) => rows.slice(0, 5).map((r) => r.getBoundingClientRect().height));
  assert.deepEqual(heights, [30, 30, 30, 30, 30]);
  const scrollHeight = await page.$eval('.table-scroll', (s) => s.scrollHeight);
  assert.ok(Math.abs(scrollHeight - (3000 * 30 + 30)) <= 4, `scroll height ${scrollHeight}`);

  // Scrolled to the middle: the row at the top of the view is the one the position stands for.
  await page.$eval('.table-scroll', (s) => { s.scrollTop = 1500 * 30; });
  await page.waitForFunction(() => [...document.querySelectorAll('#tableRows .rowlink')].some((b) => b.textContent === '1501'));
  const topRow = await page.evaluate(() => {
    const scroller = document.querySelector('.table-scroll');
    const head = scroller.querySelector('thead th').getBoundingClientRect().bottom;
    const row = [...document.querySelectorAll('#tableRows tr:not(.pad)')].find((r) => r.getBoundingClientRect().bottom > head + 1);
    return row.querySelector('.rowlink').textContent;
  });
  assert.ok(Math.abs(Number(topRow) - 1501) <= 1, `row ${topRow} at the top`);
  assert.ok(await page.locator('#tableRows tr:not(.pad)').count() < 100);

  // An edit in a scrolled row lands on the right person; the export holds every row.
  const row1510 = page.locator('#tableRows tr', { has: page.locator('.rowlink:text-is("1510")') });
  const first = row1510.getByRole('textbox', { name: 'First name' });
  await first.click();
  await first.fill('Renamed');
  await first.press('Tab');
  await page.waitForFunction(() => window.rootweaver.xml().includes('<First>Renamed</First>'));
  // The name parts are set together with the whole name as the text of Name.
  assert.match(await xml(page), /<Individual ID="ind1510"><Name>Renamed<First>Renamed<\/First>/);
  const downloadPromise = page.waitForEvent('download');
  await page.click('.modal button:text("Export CSV")');
  const download = await downloadPromise;
  assert.equal(download.suggestedFilename(), 'many - individuals.csv');
  const csv = await (await download.createReadStream()).toArray();
  const text = Buffer.concat(csv).toString('utf8');
  assert.equal(text.split('\r\n').length, 3000 + 2, 'the headings, every row and the final line end');
  assert.match(text, /^ind1510,Renamed,/m);
  assert.equal(await page.textContent('#toast'), 'Exported');
  assert.deepEqual(errors, []);
  await context.close();
});
