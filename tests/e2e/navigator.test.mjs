// Finding people and moving between GenoMaps as a user does: typing in the search field, Enter,
// a click on a row of another GenoMap, tabs clicked, renamed by a double click, added, reordered
// from their context menu and put back with undo, and a bookmark opened with Ctrl and a digit.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage, openFile } from './browser.mjs';

// tests/ui/data/sheets.xml: the GenoMaps Home (active), Work and Attic. Anna Berg (1, born in
// Oslo), carl Berg (2) and their unnamed son (3, born in Oslo) on Home; "Dora <Lind>" (4, born in
// Oslo) and Erik Lind (5) on Work; Frida (6, born in Paris) on Attic. The bookmark "Porch" on Work.
const SHEETS = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'ui', 'data', 'sheets.xml'), 'utf8');

let browser;
let tmp;
let sheets;
before(async () => {
  browser = await startBrowser();
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-navigator-'));
  sheets = path.join(tmp, 'sheets.xml');
  fs.writeFileSync(sheets, SHEETS);
});
after(async () => {
  await browser.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

const openSheets = async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 820 } });
  const { page, errors } = await openPage(browser, '', context);
  await openFile(page, sheets, 'sheets');
  return { page, errors, context };
};
const rowNames = (page) => page.locator('#people .person .name').allTextContents();
const tabNames = (page) => page.locator('#mapTabs .maptab .maptab-name').allTextContents();
const activeTab = (page) => page.textContent('#mapTabs .maptab.on .maptab-name');
const xml = (page) => page.evaluate(() => window.rootweaver.xml());

test('typing in the search field lists the people found at every keystroke; Enter selects those on this GenoMap', async () => {
  const { page, errors, context } = await openSheets();
  assert.equal(await page.textContent('#peopleCount'), '6');
  assert.deepEqual(await rowNames(page), ['Anna Berg', 'carl Berg', 'Dora <Lind>', 'Erik Lind', 'Frida', 'Unnamed'],
    'named people first, the name shown as it is written');
  const drawing = await page.evaluate(() => document.getElementById('world').innerHTML);
  await page.click('#search');
  await page.keyboard.type('osl');
  assert.deepEqual(await rowNames(page), ['Anna Berg', 'Dora <Lind>', 'Erik Lind', 'Unnamed']);
  for (let i = 0; i < 3; i++) await page.keyboard.press('Backspace');
  assert.equal((await rowNames(page)).length, 6, 'an empty field lists everyone');
  await page.keyboard.type('KAL');
  assert.deepEqual(await rowNames(page), ['carl Berg'], 'the nickname, whatever the case');
  assert.equal(await page.evaluate(() => document.getElementById('world').innerHTML), drawing, 'typing leaves the drawing alone');
  await page.fill('#search', 'oslo');
  await page.keyboard.press('Enter');
  assert.match(await page.textContent('#status2'), /^2 selected/);
  assert.equal(await page.locator('#world .obj.sel').count(), 2, 'Anna and her son, not Dora and Erik on Work');
  assert.equal(await page.locator('#people .person.on').count(), 2, 'their rows are marked');
  await page.fill('#search', 'paris');
  await page.press('#search', 'Enter');
  assert.equal(await page.textContent('#toast'), 'No match on this GenoMap');
  assert.deepEqual(await rowNames(page), ['Frida']);
  assert.equal(await page.inputValue('#search'), 'paris', 'the field keeps what was typed');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a click on a row of another GenoMap shows that GenoMap with the person selected', async () => {
  const { page, errors, context } = await openSheets();
  assert.equal(await activeTab(page), 'Home');
  await page.click('#people .person:has-text("Dora")');
  assert.equal(await activeTab(page), 'Work');
  assert.equal(await page.locator('#world .obj.ind.sel[data-id="ind00004"]').count(), 1);
  assert.match(await page.textContent('#status'), /^2 people on “Work”/);
  // The person is in the middle of the canvas.
  const canvas = await page.locator('#canvas').boundingBox();
  const person = await page.locator('#world .obj.ind[data-id="ind00004"]').boundingBox();
  assert.ok(Math.abs(person.x + person.width / 2 - (canvas.x + canvas.width / 2)) < 20, 'centred across');
  assert.ok(Math.abs(person.y + person.height / 2 - (canvas.y + canvas.height / 2)) < 30, 'centred down');
  assert.deepEqual(errors, []);
  await context.close();
});

test('tabs: a click switches, a double click renames, the add button inserts, reordering is undone with Ctrl+Z', async () => {
  const { page, errors, context } = await openSheets();
  assert.deepEqual(await tabNames(page), ['Home', 'Work', 'Attic']);
  assert.deepEqual(await page.locator('#mapTabs .maptab .count').allTextContents(), ['3', '2', '1']);
  await page.click('#mapTabs .maptab:has-text("Attic")');
  assert.equal(await activeTab(page), 'Attic');
  assert.equal(await page.locator('#world .obj.ind').count(), 1, 'Frida alone is drawn');

  // A double click on another tab: the first click shows it, the double click asks for a name.
  await page.dblclick('#mapTabs .maptab:has-text("Work")');
  assert.equal(await activeTab(page), 'Work');
  assert.equal(await page.textContent('#modalTitle'), 'Rename GenoMap');
  assert.equal(await page.inputValue('.modal input[name="text"]'), 'Work');
  await page.fill('.modal input[name="text"]', 'Office <2>');
  await page.press('.modal input[name="text"]', 'Enter');
  assert.deepEqual(await tabNames(page), ['Home', 'Office <2>', 'Attic']);
  assert.match(await xml(page), /<Individual ID="ind00004">.*?<Position GenoMap="Office &lt;2&gt;">/s, 'Dora stays on her sheet');

  await page.click('#mapTabs .maptab-add');
  assert.deepEqual(await tabNames(page), ['Home', 'Office <2>', 'Attic', 'GenoMap4']);
  assert.equal(await activeTab(page), 'GenoMap4');

  // A secondary click makes the tab active and opens its menu at the pointer.
  const tab = await page.locator('#mapTabs .maptab:has-text("Office")').boundingBox();
  await page.mouse.click(tab.x + 10, tab.y + 5, { button: 'right' });
  assert.equal(await activeTab(page), 'Office <2>');
  const menu = page.locator('#menus .menu-pop');
  assert.equal(await menu.count(), 1);
  assert.deepEqual(await menu.locator('.mi .mi-label').allTextContents(), ['Insert GenoMap', 'Rename GenoMap…',
    'Delete GenoMap', 'Move GenoMap Left', 'Move GenoMap Right', 'Sort GenoMaps by Name', 'Sort GenoMaps by Size']);
  const box = await menu.boundingBox();
  assert.ok(Math.abs(box.x - (tab.x + 10)) < 2, 'the menu opens at the pointer');
  assert.ok(box.y + box.height <= 820 - 4 + 0.5, 'kept inside the window');
  await page.screenshot({ path: path.join(tmp, 'tab-menu.png') });
  if (process.env.RW_KEEP_SCREENSHOTS) fs.copyFileSync(path.join(tmp, 'tab-menu.png'), process.env.RW_KEEP_SCREENSHOTS);
  const before = await xml(page);
  await menu.locator('.mi:has-text("Move GenoMap Left")').click();
  assert.equal(await menu.count(), 0, 'the menu closes');
  assert.deepEqual(await tabNames(page), ['Office <2>', 'Home', 'Attic', 'GenoMap4']);
  assert.equal(await page.locator('#world .obj.ind').count(), 2, 'the sheet still shows Dora and Erik');
  await page.click('#mapTabs .maptab:has-text("Attic")');
  await page.keyboard.press('Control+z');
  assert.deepEqual(await tabNames(page), ['Home', 'Office <2>', 'Attic', 'GenoMap4']);
  assert.equal(await activeTab(page), 'Office <2>', 'undo returns to the GenoMap that was active');
  assert.equal(await xml(page), before);
  assert.deepEqual(errors, []);
  await context.close();
});

test('Ctrl and a digit opens that bookmark; one that does not exist says so', async () => {
  const { page, errors, context } = await openSheets();
  await page.click('#canvas', { position: { x: 20, y: 20 } });
  await page.keyboard.press('Control+1');
  assert.equal(await activeTab(page), 'Work');
  assert.equal(await page.textContent('#zoomVal'), '150%');
  await page.keyboard.press('Control+5');
  assert.equal(await page.textContent('#toast'), 'No bookmark #5');
  assert.deepEqual(errors, []);
  await context.close();
});
