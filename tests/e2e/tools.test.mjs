// The Tools dialogs in the page: XML Diff on a file chosen in the page's picker, and the Tag
// Editor whose saved fields become a column of Table Layout and are undone in one step.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage, openFile } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const arpad = path.join(root, 'tests', 'fixtures', 'genopro', 'arpad.gno');

let browser;
let work;
before(async () => {
  browser = await startBrowser();
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-tools-'));
});
after(async () => {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});

const xml = (page) => page.evaluate(() => window.rootweaver.xml());

async function openArpad() {
  const context = await browser.newContext({ viewport: { width: 1280, height: 820 } });
  const { page, errors } = await openPage(browser, '', context);
  await openFile(page, arpad, 'arpad');
  return { page, errors, context };
}

test('XML Diff compares a picked file with the open document and leaves the document alone', async () => {
  const { page, errors, context } = await openArpad();
  const current = await xml(page);
  // The other file: Konstancia born a year later, and one person more.
  const other = current.replace('17 Feb 1180', '17 Feb 1181')
    .replace('</Individuals>', '<Individual ID="ind09999"><Name><First>Zsófia</First></Name></Individual></Individuals>');
  assert.notEqual(other, current);
  const otherPath = path.join(work, 'older.xml');
  fs.writeFileSync(otherPath, other);

  await page.evaluate(() => window.rootweaver.command('xmlDiff'));
  assert.equal(await page.getAttribute('#pickFile', 'accept'), '.gno,.xml');
  await page.setInputFiles('#pickFile', otherPath);
  await page.waitForSelector('.modal table.diff');
  assert.equal(await page.textContent('#modalTitle'), 'XML Diff');
  assert.equal(await page.textContent('.modal .hint'), '2 differences from "older.xml" to "arpad.gno".');
  const changed = page.locator('tr.diff-changed');
  assert.equal(await changed.locator('td').nth(2).textContent(), 'ind00009');
  assert.equal(await changed.locator('td').nth(4).textContent(), 'Birth/Date: “17 Feb 1181” → “17 Feb 1180”');
  const removed = page.locator('tr.diff-removed');
  assert.equal(await removed.locator('td').nth(3).textContent(), 'Zsófia');
  // The change column is coloured by its kind.
  const colours = await page.$$eval('tr[class^="diff-"] td:first-child', (cells) => cells.map((c) => getComputedStyle(c).color));
  assert.equal(new Set(colours).size, 2, 'removed and changed differ in colour');
  await page.click('.modal-foot button:text("Close")');
  assert.equal(await page.isVisible('.modal'), false);
  assert.equal(await xml(page), current, 'the open document is not changed');

  // A damaged file says why; the same picker works again afterwards.
  const brokenPath = path.join(work, 'broken.gno');
  fs.writeFileSync(brokenPath, 'PK\x03\x04 not a container');
  await page.evaluate(() => window.rootweaver.command('xmlDiff'));
  await page.setInputFiles('#pickFile', brokenPath);
  await page.waitForFunction(() => document.getElementById('toast').textContent.startsWith('Could not compare: '));
  assert.equal(await page.isVisible('.modal'), false);
  const samePath = path.join(work, 'same.xml');
  fs.writeFileSync(samePath, current);
  await page.evaluate(() => window.rootweaver.command('xmlDiff'));
  await page.setInputFiles('#pickFile', samePath);
  await page.waitForSelector('.modal');
  assert.match(await page.textContent('.modal-body'), /The documents have the same content\./);
  assert.deepEqual(errors, []);
  await context.close();
});

test('Tag Editor: a checked name, a saved field in Table Layout, and one undo step', async () => {
  const { page, errors, context } = await openArpad();
  const before = await xml(page);
  await page.evaluate(() => window.rootweaver.command('tagEditor'));
  await page.waitForSelector('.modal #modalTitle');
  assert.equal(await page.textContent('#modalTitle'), 'Tag Editor');
  await page.click('.modal button:text("+ Add custom field")');
  await page.click('.modal button:text("+ Add custom field")');
  const names = page.locator('.modal input[placeholder="Name (letters, digits, _)"]');
  assert.equal(await names.count(), 2);
  await names.nth(0).fill('Clan');
  await page.locator('.modal input[placeholder="Label shown"]').nth(0).fill('Clan name');
  await names.nth(1).type(' 2nd ');
  assert.equal(await names.nth(1).inputValue(), '2nd', 'the name is trimmed as it is typed');
  await page.click('.modal-foot button:text("Save")');
  assert.equal(await page.textContent('#modalError'), 'Field names may only contain letters, digits and _ : 2nd');
  assert.equal(await xml(page), before, 'nothing is saved while a name is wrong');

  // The second row goes; Save writes the one field.
  await page.locator('.modal .tag-row').nth(1).locator('button:text("Remove")').click();
  assert.equal(await names.count(), 1);
  assert.equal(await names.nth(0).inputValue(), 'Clan', 'the rows keep what was typed');
  await page.click('.modal-foot button:text("Save")');
  assert.equal(await page.isVisible('.modal'), false);
  assert.match(await xml(page), /<Tags ID="Individual">\s*<TagData Name="Clan">\s*<DisplayName>Clan name<\/DisplayName>/);

  // Table Layout has the column; a value typed there is stored on the person.
  await page.evaluate(() => window.rootweaver.command('table'));
  await page.waitForSelector('.modal .grid');
  assert.ok((await page.$$eval('.colhead', (h) => h.map((x) => x.textContent))).includes('Clan name'));
  const cell = page.locator('#tableRows tr', { hasText: 'Konstancia' }).getByRole('textbox', { name: 'Clan name' });
  await cell.click();
  await cell.fill('Árpád');
  await cell.press('Enter');
  await page.waitForFunction(() => /<Clan>Árpád<\/Clan>/.test(window.rootweaver.xml()));
  await page.keyboard.press('Escape');

  // Two undo steps: the value, then the field definitions.
  await page.keyboard.press('Control+z');
  assert.doesNotMatch(await xml(page), /<Clan>/);
  await page.keyboard.press('Control+z');
  assert.equal(await xml(page), before);
  assert.deepEqual(errors, []);
  await context.close();
});
