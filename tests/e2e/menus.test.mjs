// The menus and toolbars as a user meets them: the menu bar's menus opened and followed by the
// pointer, a command run from a person's context menu, a preset picked from a sub-list, a
// sub-list opening to the left at the window's right edge, popups closed by Escape and by a press
// outside, and the toolbars' tools running their commands or saying why they cannot.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage, openFile } from './browser.mjs';

// tests/ui/data/kinds.xml: Adam (ind00001) and Eve (ind00002) with their twins (3, 4), Adam and
// Lilith (ind00005), a hostile relationship, a social entity, an ink drawing, two GenoMaps.
const KINDS = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'ui', 'data', 'kinds.xml');

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser.close(); });

const openKinds = async (viewport = { width: 1280, height: 820 }) => {
  const context = await browser.newContext({ viewport });
  const { page, errors } = await openPage(browser, '', context);
  await openFile(page, KINDS, 'kinds');
  return { page, errors, context };
};
const xml = (page) => page.evaluate(() => window.rootweaver.xml());
const popups = (page) => page.locator('#menus .menu-pop').count();
const item = (page, level, label) => page.locator(`#menuPop-${level} .mi`, { has: page.locator('.mi-label', { hasText: label }) }).first();
// A click in the middle of a person's symbol (its hit area, which paints nothing).
const clickPerson = async (page, id, button = 'left') => {
  const box = await page.locator(`#world .obj.ind[data-id="${id}"] .hit`).first().boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, { button });
};
const rightClickPerson = async (page, id) => {
  await clickPerson(page, id, 'right');
  await page.locator('#menuPop-0').waitFor();
};

test('File opens below its button and the pointer moving onto Edit opens Edit and marks it', async () => {
  const { page, errors, context } = await openKinds();
  await page.click('#menuBtn-0');
  assert.equal(await popups(page), 1);
  const button = await page.locator('#menuBtn-0').boundingBox();
  const menu = await page.locator('#menuPop-0').boundingBox();
  assert.equal(Math.round(menu.x), Math.round(button.x), 'at the button\'s left edge');
  assert.equal(Math.round(menu.y), Math.round(button.y + button.height + 2), '2 pixels under it');
  assert.equal(await page.locator('#menuPop-0 .mi-label').first().textContent(), 'New');
  await page.hover('#menuBtn-1');
  await page.waitForFunction(() => document.querySelector('#menuPop-0 .mi-label').textContent === 'Undo');
  assert.equal(await page.locator('#menuBtn-1').evaluate((el) => el.classList.contains('open')), true);
  assert.equal(await page.locator('#menuBtn-0').evaluate((el) => el.classList.contains('open')), false);
  assert.equal(await item(page, 0, 'Redo').getAttribute('aria-disabled'), 'true', 'nothing to redo');
  assert.equal(await item(page, 0, 'Undo').getAttribute('aria-disabled'), null, 'opening the file can be undone');
  await page.click('#menuBtn-1');
  assert.equal(await popups(page), 0, 'clicking the open menu\'s button closes it');
  assert.deepEqual(errors, []);
  await context.close();
});

test('Delete from a person\'s context menu deletes that person', async () => {
  const { page, errors, context } = await openKinds();
  await clickPerson(page, 'ind00002');
  await rightClickPerson(page, 'ind00005');
  assert.equal(await page.locator('#world .obj.sel').getAttribute('data-id'), 'ind00005', 'the pressed person is selected');
  await item(page, 0, 'Delete').click();
  assert.equal(await popups(page), 0);
  assert.doesNotMatch(await xml(page), /ind00005/);
  assert.match(await xml(page), /ind00002/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a preset picked from the Illness / Abuse sub-list fills the person', async () => {
  const { page, errors, context } = await openKinds();
  await rightClickPerson(page, 'ind00001');
  await item(page, 0, 'Illness / Abuse').hover();
  await page.locator('#menuPop-1').waitFor();
  const labels = await page.locator('#menuPop-1 .mi-label').allTextContents();
  assert.equal(labels[0], 'Physical or mental illness');
  assert.equal(labels.at(-1), 'Clear Symbol Fill');
  await item(page, 1, 'Alcohol or drug abuse').click();
  assert.equal(await popups(page), 0);
  const adam = (await xml(page)).match(/<Individual ID="ind00001">.*?<\/Individual>/s)[0];
  assert.match(adam, /<Fill Mask="12"><Bottom Left="#000000" Right="#000000"\/><\/Fill>/, 'the lower half is filled');
  await page.click('#undoBtn');
  assert.doesNotMatch((await xml(page)).match(/<Individual ID="ind00001">.*?<\/Individual>/s)[0], /Mask/, 'one undo step');
  assert.deepEqual(errors, []);
  await context.close();
});

test('at the window\'s right edge a sub-list opens to the left, and everything stays inside', async () => {
  const { page, errors, context } = await openKinds({ width: 1000, height: 600 });
  const canvas = await page.locator('#canvas').boundingBox();
  await page.mouse.click(canvas.x + canvas.width - 20, canvas.y + 40, { button: 'right' });
  await page.locator('#menuPop-0').waitFor();
  await item(page, 0, 'Zoom').hover();
  await page.locator('#menuPop-1').waitFor();
  const parent = await item(page, 0, 'Zoom').boundingBox();
  const sub = await page.locator('#menuPop-1').boundingBox();
  assert.ok(Math.abs(sub.x + sub.width - (parent.x + 4)) <= 1, 'its right edge 4 pixels past the item\'s left edge');
  for (const level of [0, 1]) {
    const box = await page.locator(`#menuPop-${level}`).boundingBox();
    assert.ok(box.x >= 4 && box.x + box.width <= 1000 - 4 + 0.5, `level ${level} inside horizontally`);
    assert.ok(box.y >= 4 && box.y + box.height <= 600 - 4 + 0.5, `level ${level} inside vertically`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('Escape and a press outside close the popups', async () => {
  const { page, errors, context } = await openKinds();
  await page.click('#menuBtn-2');
  await item(page, 0, 'Zoom').hover();
  assert.equal(await popups(page), 2);
  await page.keyboard.press('Escape');
  assert.equal(await popups(page), 0);
  assert.equal(await page.locator('#menuBtn-2').evaluate((el) => el.classList.contains('open')), false);

  await rightClickPerson(page, 'ind00001');
  const before = await xml(page);
  await page.click('#status');
  assert.equal(await popups(page), 0);
  assert.equal(await xml(page), before);
  assert.deepEqual(errors, []);
  await context.close();
});

test('"All commands" replaces the menu bar in a narrow window', async () => {
  const { page, errors, context } = await openKinds({ width: 700, height: 700 });
  assert.equal(await page.locator('#menubar').isVisible(), false);
  await page.click('#moreBtn');
  const labels = await page.locator('#menuPop-0 .mi-label').allTextContents();
  assert.deepEqual(labels, ['File', 'Edit', 'View', 'Display', 'Table Layout', 'Tools', 'Language', 'Help']);
  await item(page, 0, 'Edit').click();
  await item(page, 1, 'Select All').click();
  assert.equal(await page.locator('#world .obj.sel').count() > 4, true, 'the command ran');
  assert.deepEqual(errors, []);
  await context.close();
});

test('tools run their commands, light up, and say why a disabled one cannot be used', async () => {
  const { page, errors, context } = await openKinds();
  const son = page.locator('#toolbar .tb[data-ui="tool:son"]');
  assert.equal(await son.getAttribute('aria-disabled'), 'true');
  assert.equal(await son.getAttribute('title'), 'New Son: select a person or a couple line first');
  const people = (await xml(page)).match(/<Individual /g).length;
  await son.click({ force: true });  // pressed although it says it cannot be
  assert.equal((await xml(page)).match(/<Individual /g).length, people, 'a disabled tool does nothing');
  await clickPerson(page, 'ind00001');
  assert.equal(await son.getAttribute('aria-disabled'), null);
  await son.click();
  assert.equal((await xml(page)).match(/<Individual /g).length, people + 1);

  const grid = page.locator('#toolbar .tb[data-ui="tool:gridLines"]');
  assert.equal(await grid.evaluate((el) => el.classList.contains('on')), true);
  await grid.click();
  assert.equal(await grid.evaluate((el) => el.classList.contains('on')), false);
  assert.equal(await page.locator('#grid').getAttribute('visibility'), 'hidden');
  assert.deepEqual(errors, []);
  await context.close();
});
