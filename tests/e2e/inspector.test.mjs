// The details inspector as a user meets it: fields found by their labels, typed into and
// committed on change, the drawing and the counts following; choices written to the document and
// undone; a commit refused while read-only keeping the typed text; the Problems tab selecting a
// person; Enter moving the keyboard into the panel.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startBrowser, openPage } from './browser.mjs';

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser.close(); });

const freshPage = async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 820 } });
  const opened = await openPage(browser, '', context);
  return { ...opened, context };
};
const xml = (page) => page.evaluate(() => window.rootweaver.xml());
const waitForXml = (page, pattern) => page.waitForFunction(
  (source) => new RegExp(source).test(window.rootweaver.xml()), pattern.source);
const peopleInDocument = async (page) => Number((await page.textContent('#status')).match(/· (\d+) in document/)[1]);

test('a first name and a birth date typed into the inspector reach the drawing', async () => {
  const { page, errors, context } = await freshPage();
  assert.equal(await peopleInDocument(page), 0);
  await page.click('#empty button[data-cmd="male"]');
  assert.equal(await peopleInDocument(page), 1);
  assert.equal(await page.textContent('#props .head-title'), 'Unnamed');

  await page.getByLabel('First name').fill('Ivar');
  await page.keyboard.press('Tab');
  await waitForXml(page, /<First>Ivar<\/First>/);
  assert.match(await page.textContent('#world .obj.ind'), /Ivar/, 'the drawing shows the name');
  assert.equal(await page.textContent('#props .head-title'), 'Ivar');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'f-Last', 'Tab went on to the next field');

  await page.getByLabel('Born').fill('1 Jan 1900');
  await page.getByLabel('Born').press('Enter');
  await waitForXml(page, /<Birth><Date>1 Jan 1900<\/Date><\/Birth>/);
  assert.match(await page.textContent('#world .obj.ind'), /1900/, 'the drawing shows the year');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'f-Born', 'Enter keeps the field');
  assert.match(await page.textContent('#props .head-sub'), /^1900 · ind\d+$/);

  await page.click('#props button[data-cmd="son"]');
  assert.equal(await peopleInDocument(page), 2, 'the panel\'s buttons run their commands');
  assert.equal(await page.textContent('#props .head-title'), 'Unnamed', 'the new son is shown');
  assert.deepEqual(errors, []);
  await context.close();
});

test('Nonbinary and Miscarriage are written to the document and undone', async () => {
  const { page, errors, context } = await freshPage();
  await page.keyboard.press('w');
  const start = await xml(page);
  await page.click('#props label[for="f-Gender-N"]');
  await waitForXml(page, /<GenderIdentity>NonBinary<\/GenderIdentity>/);
  assert.doesNotMatch(await xml(page), /<Gender>/);
  assert.equal(await page.isChecked('#f-Gender-N'), true);
  await page.click('#undoBtn');
  assert.equal(await xml(page), start);
  assert.equal(await page.isChecked('#f-Gender-F'), true);

  await page.getByLabel('Status').selectOption('Miscarriage');
  await waitForXml(page, /<Cause>Miscarriage<\/Cause>/);
  assert.match(await xml(page), /<IsDead>Y<\/IsDead>/);
  assert.equal(await page.isChecked('#f-Deceased'), true);
  await page.click('#undoBtn');
  assert.equal(await xml(page), start);
  assert.equal(await page.inputValue('#f-Status'), '');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a commit while read-only is refused and the typed text stays', async () => {
  const { page, errors, context } = await freshPage();
  await page.keyboard.press('m');
  await page.evaluate(() => window.rootweaver.command('readOnly'));
  const before = await xml(page);
  await page.getByLabel('Nickname').fill('Bo');
  await page.getByLabel('Nickname').press('Enter');
  await page.waitForFunction(() => /read-only/.test(document.getElementById('toast').textContent));
  assert.equal(await xml(page), before);
  assert.equal(await page.inputValue('#f-Nick'), 'Bo');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a problem entry selects its person; the badge counts the problems', async () => {
  const { page, errors, context } = await freshPage();
  await page.keyboard.press('m');
  await page.keyboard.press('w');
  assert.equal(await page.textContent('#problemCount'), '2', 'two people linked to nobody');
  await page.click('#tabProblems');
  const entries = page.locator('#problems button.problem');
  assert.equal(await entries.count(), 2);
  const first = await entries.first().getAttribute('data-cmd');
  assert.match(await entries.first().textContent(), /is not linked to anyone in the family tree.*data · ind/);
  await entries.first().click();
  const id = first.replace('showObject:', '');
  assert.equal(await page.getAttribute('#world .obj.ind.sel', 'data-id'), id);
  assert.match(await page.textContent('#status2'), /^1 selected/);
  await page.keyboard.press('Escape');
  await page.click('#tabDetails');
  assert.equal(await page.isVisible('#props'), true);
  assert.deepEqual(errors, []);
  await context.close();
});

test('Enter puts the keyboard into the panel, which keeps its place until the selection changes', async () => {
  const { page, errors, context } = await freshPage();
  await page.keyboard.press('m');
  const man = await page.getAttribute('#world .obj.ind.sel', 'data-id');
  await page.keyboard.press('p');  // his parents: he now has a parents' families section
  await page.evaluate((id) => window.rootweaver.command('showObject:' + id), man);
  await page.evaluate(() => window.rootweaver.command('tab:problems'));
  await page.keyboard.press('Enter');
  assert.equal(await page.isVisible('#props'), true);
  assert.equal(await page.evaluate(() => document.activeElement.closest('#props') !== null), true);

  await page.evaluate(() => { document.getElementById('props').scrollTop = 10000; });
  const scrolled = await page.evaluate(() => document.getElementById('props').scrollTop);
  assert.ok(scrolled > 100, 'the pane is taller than the panel');
  await page.getByLabel('Comment').fill('A note');
  await page.getByLabel('Comment').blur();
  await waitForXml(page, /<Comment>A note<\/Comment>/);
  assert.equal(await page.evaluate(() => document.getElementById('props').scrollTop), scrolled, 'the same selection keeps its place');
  const parent = [...(await xml(page)).matchAll(/<Individual ID="([^"]+)"/g)].map((m) => m[1]).find((id) => id !== man);
  await page.evaluate((id) => window.rootweaver.command('showObject:' + id), parent);
  // The pane is scrolled when the next frame is drawn.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  assert.equal(await page.evaluate(() => document.getElementById('props').scrollTop), 0, 'another person starts at the top');
  assert.deepEqual(errors, []);
  await context.close();
});
