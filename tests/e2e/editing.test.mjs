// Editing a selection as a user does: Delete and undo, copy and paste with the keyboard, and
// linking a child in pick mode with a click on a couple line.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage, openFile } from './browser.mjs';

// tests/ui/data/household.xml: Adam (1) and Eve (2) with their son Cain (3) in fam00001, Adam
// and Lilith (5) in fam00002, Abel (4) alone, Seth (6) the only parent of fam00003.
const HOME = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'ui', 'data', 'household.xml'), 'utf8');

let browser;
let tmp;
let home;
before(async () => {
  browser = await startBrowser();
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-editing-'));
  home = path.join(tmp, 'home.xml');
  fs.writeFileSync(home, HOME);
});
after(async () => {
  await browser.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

const openHome = async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 820 } });
  const { page, errors } = await openPage(browser, '', context);
  await openFile(page, home, 'home');
  return { page, errors, context };
};
const xml = (page) => page.evaluate(() => window.rootweaver.xml());
const drawn = (page, id) => page.locator(`#world [data-id="${id}"]`).count();
const centreOf = async (page, id) => {
  const box = await page.locator(`#world .obj.ind[data-id="${id}"]`).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
};
const clickPerson = async (page, id, modifiers = []) => {
  const { x, y } = await centreOf(page, id);
  for (const key of modifiers) await page.keyboard.down(key);
  await page.mouse.click(x, y);
  for (const key of modifiers) await page.keyboard.up(key);
};

test('Delete removes a person, its link and its orphaned family; Ctrl+Z brings them back byte for byte', async () => {
  const { page, errors, context } = await openHome();
  const before = await xml(page);
  await clickPerson(page, 'ind00006');
  assert.match(await page.textContent('#status2'), /^1 selected/);
  await page.keyboard.press('Delete');
  const after = await xml(page);
  assert.ok(!after.includes('ind00006'), 'the person and its pedigree link are gone');
  assert.ok(!after.includes('fam00003'), 'the family left without links is gone');
  assert.equal(await drawn(page, 'ind00006'), 0);
  assert.equal(await drawn(page, 'fam00003'), 0);
  assert.equal(await drawn(page, 'ind00001'), 1, 'the others stay');
  await page.keyboard.press('Control+z');
  assert.equal(await xml(page), before);
  assert.equal(await drawn(page, 'ind00006'), 1);
  assert.deepEqual(errors, []);
  await context.close();
});

test('copy two people and paste them twice', async () => {
  const { page, errors, context } = await openHome();
  await clickPerson(page, 'ind00001');
  await clickPerson(page, 'ind00003', ['Shift']);
  await page.keyboard.press('Control+c');
  assert.equal(await page.textContent('#toast'), 'Copied 2 people');
  await page.keyboard.press('Control+v');
  await page.keyboard.press('Control+v');
  const pasted = await xml(page);
  for (const id of ['ind00007', 'ind00008', 'fam00004', 'ind00009', 'ind00010', 'fam00005'])
    assert.ok(pasted.includes(`ID="${id}"`), `${id} was pasted`);
  assert.match(pasted, /<Individual ID="ind00010">.*?<Position>90,-160<\/Position>/s,
    'each paste lies 40 right and 40 up of the copied people');
  assert.equal(await drawn(page, 'ind00010'), 1);
  assert.match(await page.textContent('#status2'), /^3 selected/, 'the second paste is selected');
  assert.match(await page.textContent('#status'), /· 10 in document/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('link a child in pick mode by clicking a couple line', async () => {
  const { page, errors, context } = await openHome();
  await clickPerson(page, 'ind00004');
  await page.evaluate(() => window.rootweaver.command('linkChild'));
  assert.equal(await page.textContent('#toast'), 'Click the family (couple line) to link as its child. Esc cancels.');
  assert.ok(await page.locator('#canvas.picking').count() === 1, 'the canvas shows the crosshair');
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('#canvas.picking').count(), 0, 'Escape cancels the pick');
  assert.match(await page.textContent('#status2'), /^1 selected/, 'and keeps the selection');

  await page.evaluate(() => window.rootweaver.command('linkChild'));
  const adam = await centreOf(page, 'ind00001');
  const eve = await centreOf(page, 'ind00002');
  // A quarter of the way from Adam to Eve: on the couple line, clear of the child line in its
  // middle and of the bent relationship line above it.
  await page.mouse.click(adam.x + (eve.x - adam.x) / 4, adam.y);
  assert.equal(await page.locator('#canvas.picking').count(), 0);
  assert.match(await xml(page), /<PedigreeLink PedigreeLink="Biological" Family="fam00001" Individual="ind00004"\/>/);
  assert.match(await page.textContent('#status2'), /^1 selected/, 'the click on the line did not select the family');
  assert.deepEqual(errors, []);
  await context.close();
});
