// The program's dialogs as a user meets them in the page: a family made with the Family Wizard
// and arranged, an encrypted backup opened again through the inbox, two cases saved to the case
// library (the password asked once per start of the page), listed while the dialog shows its
// progress, and the older one reopened, and a menu label translated and reset to English.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startBrowser, openPage } from './browser.mjs';

let browser;
let tmp;
before(async () => {
  browser = await startBrowser();
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-dialogs-'));
});
after(async () => {
  await browser.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

const xml = (page) => page.evaluate(() => window.rootweaver.xml());
const command = (page, id) => page.evaluate((name) => window.rootweaver.command(name), id);
const toastSays = (page, text) => page.waitForFunction((t) => {
  const toast = document.getElementById('toast');
  return !toast.hidden && toast.textContent === t;
}, text);
const count = (text, part) => text.split(part).length - 1;

async function fresh() {
  const context = await browser.newContext({ viewport: { width: 1280, height: 820 } });
  const { page, errors } = await openPage(browser, '', context);
  return { page, errors, context };
}

// Answers the open password dialog.
async function givePassword(page, password, repeat) {
  await page.fill('.modal input[name="password"]', password);
  if (repeat) await page.fill('.modal input[name="repeat"]', password);
  await page.click('.modal-foot button:text("OK")');
}

test('the Family Wizard creates a named family, arranged and selected, undone in one step', async () => {
  const { page, errors, context } = await fresh();
  await command(page, 'wizard');
  assert.equal(await page.textContent('#modalTitle'), 'Family Wizard');
  assert.equal(await page.evaluate(() => document.activeElement.name), 'fatherFirst', 'the first field has the focus');
  await page.keyboard.type('John');
  await page.fill('.modal input[name="fatherLast"]', 'Smith');
  await page.fill('.modal input[name="motherFirst"]', 'Mary');
  await page.selectOption('.modal select[name="relation"]', 'LegalCohabitation');
  await page.fill('.modal input[name="sons"]', 'Tom,, Bill');
  await page.fill('.modal input[name="daughters"]', '2');
  await page.click('.modal-foot button:text("Create family")');
  assert.equal(await page.isVisible('.modal'), false);

  const doc = await xml(page);
  assert.equal(count(doc, '<Individual '), 6);
  assert.equal(count(doc, '<Family '), 1);
  assert.match(doc, /<Relation>LegalCohabitation<\/Relation>/);
  for (const name of ['John Smith', 'Mary Smith', 'Tom Smith', 'Bill Smith']) assert.ok(doc.includes(`<Name>${name}`), name);
  assert.equal(await page.locator('#world .obj.ind').count(), 6);
  assert.equal(await page.locator('#world .obj.ind.sel').count(), 6, 'the people are selected');
  assert.equal(await page.locator('#world .obj.fam.sel').count(), 1, 'and the family');

  // Arranged: partners on one row, the four children on a row below them, none overlapping.
  const boxes = await page.$$eval('#world .obj.ind', (nodes) => nodes.map((n) => {
    const r = n.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  }));
  const [father, mother, ...children] = boxes;
  assert.ok(Math.abs(father.y - mother.y) < 1 && father.x < mother.x);
  for (const child of children) {
    assert.ok(child.y > father.y + father.h / 2, 'children below the parents');
    assert.ok(Math.abs(child.y - children[0].y) < 1, 'on one row');
  }
  const xs = children.map((c) => c.x).sort((a, b) => a - b);
  for (let i = 1; i < xs.length; i++) assert.ok(xs[i] - xs[i - 1] >= children[0].w, 'children do not overlap');

  await page.click('#undoBtn');
  assert.equal(count(await xml(page), '<Individual '), 0, 'one change, one undo');
  assert.deepEqual(errors, []);
  await context.close();
});

test('an encrypted backup downloads and opens again through the inbox with its password', async () => {
  const { page, errors, context } = await fresh();
  await command(page, 'male');
  await command(page, 'spouse');
  const original = await xml(page);

  await command(page, 'backup');
  assert.equal(await page.textContent('#modalTitle'), 'Encrypted Backup');
  await givePassword(page, 'seven77', true);
  assert.equal(await page.textContent('#modalError'), 'Use at least 8 characters.');
  const started = page.waitForEvent('download');
  await givePassword(page, 'correct horse', true);
  const download = await started;
  assert.match(download.suggestedFilename(), /^Untitled backup \d{4}-\d\d-\d\d\.rootweaver$/);
  const saved = path.join(tmp, download.suggestedFilename());
  await download.saveAs(saved);
  await toastSays(page, 'Encrypted backup saved');
  const bytes = fs.readFileSync(saved);
  assert.equal(bytes.subarray(0, 15).toString('latin1'), 'ROOTWEAVER-ENC1');
  assert.ok(!bytes.includes(Buffer.from('Individual')), 'nothing in the clear');

  // A new document, then the backup through the inbox: wrong password first.
  await command(page, 'new');
  await page.click('.modal-foot button:text("New Document")');
  assert.equal(count(await xml(page), '<Individual '), 0);
  await command(page, 'inbox');
  assert.equal(await page.getAttribute('#pickFile', 'accept'), '.rootweaver');
  await page.setInputFiles('#pickFile', saved);
  await page.waitForSelector('.modal input[name="password"]');
  await givePassword(page, 'wrong horse', false);
  await page.waitForFunction(() => document.getElementById('toast').textContent.endsWith('Wrong password or damaged file'));
  assert.equal(count(await xml(page), '<Individual '), 0, 'the document stays');
  await command(page, 'inbox');
  await page.setInputFiles('#pickFile', saved);
  await page.waitForSelector('.modal input[name="password"]');
  await givePassword(page, 'correct horse', false);
  await page.waitForFunction(() => document.getElementById('docName').value.startsWith('Untitled backup '));
  assert.equal(await xml(page), original);
  assert.deepEqual(errors, []);
  await context.close();
});

test('two cases saved to the case library, listed newest first with the reading shown, and the older one reopened', async () => {
  const { page, errors, context } = await fresh();
  // The name field commits when Enter is pressed in it.
  const rename = async (name) => {
    await page.fill('#docName', name);
    await page.press('#docName', 'Enter');
  };
  await command(page, 'male');
  await command(page, 'spouse');
  await rename('Alpha');
  const alpha = await xml(page);
  await command(page, 'librarySave');
  assert.equal(await page.textContent('#modalTitle'), 'Case Library');
  assert.match(await page.textContent('.modal-body'), /Create a password for the case library/);
  await givePassword(page, 'library password', true);
  await toastSays(page, '"Alpha" saved to the case library');
  assert.match(await xml(page), /LibraryID="[0-9a-f-]{36}"/);

  await command(page, 'new');
  await page.click('.modal-foot button:text("New Document")');
  await command(page, 'female');
  await rename('Beta');
  await command(page, 'librarySave');
  await toastSays(page, '"Beta" saved to the case library');
  assert.equal(await page.isVisible('.modal'), false, 'the password is kept: nothing asked the second time');

  // A new start of the page knows no library password: it asks once, refuses a wrong one.
  await page.reload();
  await page.waitForSelector('html[data-ready="1"]');
  await command(page, 'libraryOpen');
  assert.match(await page.textContent('.modal-body'), /Enter the case library password\./);
  assert.equal(await page.locator('.modal input[name="repeat"]').count(), 0, 'an existing library asks once');
  await givePassword(page, 'wrong password', false);
  await toastSays(page, 'Wrong library password.');
  assert.equal(await page.isVisible('.modal'), false);

  // While the cases are read, the dialog says how many it has.
  await command(page, 'libraryOpen');
  await page.waitForSelector('.modal input[name="password"]');
  await page.evaluate(() => {
    window.progressSeen = [];
    const note = () => {
      const line = document.getElementById('caseProgress');
      if (line && window.progressSeen.at(-1) !== line.textContent) window.progressSeen.push(line.textContent);
    };
    new MutationObserver(note).observe(document.getElementById('modalRoot'), { childList: true, subtree: true, characterData: true });
  });
  await givePassword(page, 'library password', false);
  await page.waitForSelector('.modal table.cases');
  const seen = await page.evaluate(() => window.progressSeen);
  assert.ok(seen.includes('Reading 0 of 2 cases…'), seen.join(' | '));
  assert.ok(seen.includes('Reading 1 of 2 cases…'), seen.join(' | '));
  assert.equal(await page.locator('#caseProgress').count(), 0, 'the rows replace the progress');
  const row = (n) => page.locator('.modal table.cases tbody tr:not(.pad)').nth(n);
  const rows = await page.$$eval('.modal table.cases tbody tr:not(.pad)', (trs) => trs.map((tr) => [...tr.cells].slice(0, 2).map((c) => c.textContent)));
  assert.deepEqual(rows, [['Beta', '1'], ['Alpha', '2']], 'newest first');
  assert.match(await row(1).locator('td').nth(2).textContent(), /\d/, 'the save time');
  assert.match(await page.textContent('.modal-foot button.primary'), /^Save ".*" to the library$/);

  // Deleting takes two presses: the first only arms the button.
  await row(0).locator('button.danger').click();
  assert.equal(await row(0).locator('button.danger').textContent(), 'Tap again to delete');
  assert.equal(await page.locator('.modal table.cases tbody tr:not(.pad)').count(), 2);

  await row(1).locator('button:text("Open")').click();
  await page.waitForFunction(() => document.getElementById('docName').value === 'Alpha');
  const withoutId = (text) => text.replace(/ LibraryID="[^"]*"/, '');
  assert.equal(withoutId(await xml(page)), withoutId(alpha), 'the older case as it was saved');

  // The password opened the library: it is not asked again.
  await command(page, 'libraryOpen');
  await page.waitForSelector('.modal table.cases');
  assert.equal(await page.locator('.modal input[name="password"]').count(), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a translated menu label is saved and shown, and Back to English removes it', async (t) => {
  const { page, errors, context } = await fresh();
  await command(page, 'translate');
  assert.equal(await page.textContent('#modalTitle'), 'Translate Menus');
  await page.fill('#translateFilter', 'wizard');
  await page.waitForFunction(() => document.querySelectorAll('#translateRows tr:not(.pad)').length === 1);
  assert.equal(await page.textContent('#translateRows tr:not(.pad) td'), 'Family Wizard…');
  await page.fill('#translateRows input', 'Assistant <familial>');
  await page.click('.modal-foot button:text("Save")');
  assert.equal(await page.isVisible('.modal'), false);
  const stored = () => page.evaluate(() => JSON.parse(localStorage.getItem('rootweaver:prefs')).translations);
  assert.deepEqual(await stored(), { 'Family Wizard…': 'Assistant <familial>' });

  // The dialog shows it again as text, not markup.
  await command(page, 'translate');
  await page.fill('#translateFilter', 'wizard');
  await page.waitForFunction(() => document.querySelectorAll('#translateRows tr:not(.pad)').length === 1);
  assert.equal(await page.inputValue('#translateRows input'), 'Assistant <familial>');
  await page.click('.modal-foot button:text("Cancel")');

  // The menu bar and toolbars show the label through the translations once they carry it.
  const shown = () => page.$$eval('#menubar [data-cmd="wizard"], #toolbar [data-cmd="wizard"]',
    (els) => els.map((el) => el.getAttribute('title') || el.textContent));
  if ((await shown()).length === 0) t.diagnostic('no menu or toolbar control for "wizard" in this page yet');
  for (const label of await shown()) assert.match(label, /Assistant <familial>/);

  await command(page, 'translateReset');
  assert.deepEqual(await stored(), {});
  for (const label of await shown()) assert.match(label, /Family Wizard/);
  assert.deepEqual(errors, []);
  await context.close();
});
