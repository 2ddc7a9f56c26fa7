// The editor's flows as a user meets them: opening by picker and by drop, importing GEDCOM,
// creating with the keyboard, dragging, undo and redo, saving, the recovery copy, the password
// dialog, and hit areas that paint nothing yet take the pointer.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage, openFile } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const fixtures = path.resolve(root, 'tests', 'fixtures');
const cli = path.join(root, 'build', 'native', 'bin', 'rootweaver-cli');
const arpad = path.join(fixtures, 'genopro', 'arpad.gno');

let browser;
let tmp;
before(async () => {
  browser = await startBrowser();
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-editor-'));
});
after(async () => {
  await browser.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

const freshPage = async () => {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 820 } });
  const opened = await openPage(browser, '', context);
  return { ...opened, context };
};
const peopleInDocument = async (page) => Number((await page.textContent('#status')).match(/· (\d+) in document/)[1]);
const nativeInfo = (file) => Object.fromEntries(execFileSync(cli, ['info', file], { encoding: 'utf8' })
  .trim().split('\n').map((line) => line.split(': ')).map(([k, v]) => [k, Number(v)]));

test('open a real .gno through the file picker, then by dropping it', async () => {
  const { page, errors, context } = await freshPage();
  await openFile(page, arpad, 'arpad');
  assert.equal(await peopleInDocument(page), nativeInfo(arpad).people);
  assert.ok(await page.locator('#world .obj.ind').count() > 0, 'people are drawn');
  assert.equal(await page.isVisible('#empty'), false);

  await page.evaluate(() => window.rootweaver.command('new'));
  await page.click('.modal button.primary');
  await page.waitForFunction(() => document.getElementById('docName').value === 'Untitled');
  const bytes = Array.from(fs.readFileSync(arpad));
  await page.evaluate((data) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], 'Dropped.gno'));
    document.getElementById('stage').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, bytes);
  await page.waitForFunction(() => document.getElementById('docName').value === 'Dropped');
  assert.equal(await peopleInDocument(page), nativeInfo(arpad).people);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a long import shows what it is doing in a frame of its own before it runs', async () => {
  const { page, errors, context } = await freshPage();
  let ged = '0 HEAD\n';
  for (let i = 1; i <= 3000; i++) ged += `0 @I${i}@ INDI\n1 NAME Person${i} /Royal/\n`;
  ged += '0 TRLR\n';
  // Every frame's state as it is painted: requestAnimationFrame runs just before its frame.
  await page.evaluate(() => {
    window.framesSeen = [];
    const look = () => {
      const progress = document.getElementById('progress');
      window.framesSeen.push({ progress: progress.hidden ? '' : progress.textContent, name: document.getElementById('docName').value });
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await openFile(page, { name: 'royal.ged', mimeType: 'text/plain', buffer: Buffer.from(ged) }, 'royal');
  await page.waitForFunction(() => document.getElementById('progress').hidden);
  const frames = await page.evaluate(() => window.framesSeen);
  const shown = frames.findIndex((f) => f.progress === 'Importing royal.ged\u2026');
  assert.ok(shown >= 0, 'a frame showed the progress line');
  assert.equal(frames[shown].name, 'Untitled', 'before the import ran');
  assert.equal(await peopleInDocument(page), 3000);
  assert.equal(await page.textContent('#toast'), 'Imported 3000 people and 0 families');
  assert.deepEqual(errors, []);
  await context.close();
});

test('import a GEDCOM fixture, confirming when people exist', async () => {
  const { page, errors, context } = await freshPage();
  await page.keyboard.press('m');
  const ged = path.join(fixtures, 'gedcom', 'bronte.ged');
  await page.setInputFiles('#file', ged);
  await page.waitForSelector('.modal');
  assert.match(await page.textContent('.modal'), /Importing opens the GEDCOM file as a new document/);
  await page.click('.modal button.primary');
  await page.waitForFunction(() => document.getElementById('docName').value === 'bronte');
  assert.equal(await peopleInDocument(page), 14);
  assert.equal(await page.textContent('#toast'), 'Imported 14 people and 4 families. Not imported: 4 marriage dates, 1 other name.');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a man with M, his son with S, dragged, undone and redone, saved and reopened', async () => {
  const { page, errors, context } = await freshPage();
  await page.keyboard.press('m');
  await page.keyboard.press('s');
  assert.equal(await peopleInDocument(page), 2);
  assert.match(await page.textContent('#status2'), /^1 selected/);
  const son = page.locator('#world .obj.ind.sel').first();
  const box = await son.boundingBox();
  const before = await page.evaluate(() => window.rootweaver.xml());
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 + 60, box.y + box.height / 2 + 20, { steps: 4 });
  assert.equal(await page.evaluate(() => window.rootweaver.xml()), before, 'the document waits for the release');
  await page.mouse.up();
  const moved = await page.evaluate(() => window.rootweaver.xml());
  assert.notEqual(moved, before);
  await page.keyboard.press('Control+z');
  assert.equal(await page.evaluate(() => window.rootweaver.xml()), before);
  await page.keyboard.press('Control+Shift+z');
  assert.equal(await page.evaluate(() => window.rootweaver.xml()), moved);

  const downloadPromise = page.waitForEvent('download');
  await page.keyboard.press('Control+s');
  const download = await downloadPromise;
  assert.equal(download.suggestedFilename(), 'Untitled.gno');
  const saved = path.join(tmp, 'saved.gno');
  await download.saveAs(saved);
  execFileSync('unzip', ['-tq', saved]);
  await page.evaluate(() => window.rootweaver.command('new'));
  await page.click('.modal button.primary');
  await openFile(page, saved, 'saved');
  assert.equal(await page.evaluate(() => window.rootweaver.xml()), moved, 'the saved file reopens to the same XML');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the recovery copy restores the document after a reload', async () => {
  const { page, context } = await freshPage();
  await page.keyboard.press('w');
  await page.fill('#docName', 'Smith family');
  await page.press('#docName', 'Enter');
  await page.locator('#docName').blur();
  const xml = await page.evaluate(() => window.rootweaver.xml());
  await page.reload();
  await page.waitForSelector('html[data-ready="1"]');
  assert.equal(await page.evaluate(() => window.rootweaver.xml()), xml);
  assert.equal(await page.inputValue('#docName'), 'Smith family');
  await context.close();
});

test('typing in the search field creates nobody', async () => {
  const { page, context } = await freshPage();
  await page.fill('#search', '');
  await page.type('#search', 'mws');
  assert.equal(await peopleInDocument(page), 0);
  assert.equal(await page.inputValue('#search'), 'mws');
  await context.close();
});

test('the password dialog of an encrypted file: its rules, and Escape closes only the dialog', async () => {
  const sealed = path.join(tmp, 'Case.rootweaver');
  execFileSync(cli, ['convert', arpad, sealed], { env: { ...process.env, ROOTWEAVER_PASSWORD: 'correct horse battery' } });
  const { page, errors, context } = await freshPage();
  await page.keyboard.press('m');
  await page.setInputFiles('#file', sealed);
  await page.waitForSelector('.modal input[type=password]');
  assert.match(await page.textContent('.modal'), /This file is encrypted\. Enter the password it was saved with\./);
  assert.equal(await page.evaluate(() => document.activeElement.name), 'password', 'the field has the focus');
  await page.click('.modal button.primary');
  assert.equal(await page.textContent('#modalError'), 'Enter the password.');
  assert.ok(await page.isVisible('.modal'), 'the dialog stays');
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('.modal').count(), 0);
  assert.match(await page.textContent('#status2'), /^1 selected/, 'Escape did not clear the selection');

  await page.setInputFiles('#file', sealed);
  await page.waitForSelector('.modal input[type=password]');
  await page.fill('.modal input[name=password]', 'wrong password');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /^Could not open Case\.rootweaver: /.test(document.getElementById('toast').textContent), null, { timeout: 20000 });
  assert.equal(await page.inputValue('#docName'), 'Untitled');

  await page.setInputFiles('#file', sealed);
  await page.waitForSelector('.modal input[type=password]');
  await page.fill('.modal input[name=password]', 'correct horse battery');
  await page.click('.modal button.primary');
  await page.waitForFunction(() => document.getElementById('docName').value === 'Case', null, { timeout: 20000 });
  assert.equal(await peopleInDocument(page), nativeInfo(arpad).people);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a damaged file reports why and keeps the document', async () => {
  const { page, context } = await freshPage();
  await page.keyboard.press('m');
  const xml = await page.evaluate(() => window.rootweaver.xml());
  const bad = path.join(tmp, 'Broken.gno');
  fs.writeFileSync(bad, 'PK\u0003\u0004 this is not really a zip archive');
  await page.setInputFiles('#file', bad);
  await page.waitForFunction(() => document.getElementById('toast').textContent.startsWith('Could not open Broken.gno: '));
  assert.equal(await page.evaluate(() => window.rootweaver.xml()), xml);
  await context.close();
});

test('a damaged document opens repaired or with its checksum failing, and says so', async () => {
  const { page, errors, context } = await freshPage();
  const report = path.join(tmp, 'Report.xml');
  fs.writeFileSync(report, '<xml version="1.0" encoding="UTF-8"?>\n<GenoPro>\n<Individuals>\n' +
    '<Individual ID="ind1"><Name>A</Name><Position>0,0</Position></Individual>\n' +
    '<Name>B</Name><Position>100,0</Position></Individual>\n' +
    '<Individual ID="ind3"><Name>C</Name><Position>200,0</Position></Individual>\n</Individuals>\n' +
    '<Families><Family ID="fam1"><Position>50,0</Position></Family></Families>\n' +
    '<PedigreeLinks><PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind1"/></PedigreeLinks>\n</GenoPro>');
  await openFile(page, report, 'Report');
  assert.equal(await page.textContent('#toast'), 'Report.xml was damaged and has been repaired. Check it before saving.');
  assert.equal(await peopleInDocument(page), 2);
  assert.match(await page.evaluate(() => window.rootweaver.xml()), /<PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind1"\/>/);

  // A bit changed inside the compressed data of a saved .gno: the text differs from what was saved.
  const flipped = Buffer.from(fs.readFileSync(arpad));
  flipped[138] ^= 0x02;
  const file = path.join(tmp, 'Flipped.gno');
  fs.writeFileSync(file, flipped);
  await openFile(page, file, 'Flipped');
  assert.equal(await page.textContent('#toast'),
    'Flipped.gno is damaged: its contents do not match their checksum. Check it before saving.');
  assert.deepEqual(errors, []);
  await context.close();
});

test('document texts reach the page escaped', async () => {
  const { page, errors, context } = await freshPage();
  const evil = path.join(tmp, 'evil.xml');
  fs.writeFileSync(evil, '<GenoPro><GenoMaps><GenoMap Name="&lt;img src=x onerror=alert(1)&gt;"/></GenoMaps>' +
    '<Individuals><Individual ID="ind00001"><Name>&lt;b&gt;Bold&lt;/b&gt; &amp; &quot;co&quot;</Name><Position>0,0</Position></Individual></Individuals></GenoPro>');
  await openFile(page, evil, 'evil');
  assert.equal(await page.locator('#world img, #world b, body img').count(), 0);
  assert.match(await page.textContent('#status'), /<img src=x onerror=alert\(1\)>/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a large tree is drawn around the view, and edits, drags, undo and panning update the drawing in place', async () => {
  const { page, errors, context } = await freshPage();
  await openFile(page, path.join(fixtures, 'gedcom', 'IvarKingOfDublin.ged'), 'IvarKingOfDublin');
  // The page's world group must hold exactly what the app drew, however it was updated.
  const drawnAsTheAppDrewIt = () => page.evaluate(() => {
    const reference = document.createElementNS('http://www.w3.org/2000/svg', 'g');
    reference.innerHTML = window.rootweaver.ccall('rw_world_markup', 'string', [], []);
    return reference.innerHTML === document.getElementById('world').innerHTML;
  });
  const drawnIds = () => page.evaluate(() => [...document.querySelectorAll('#world > .obj')].map((g) => g.dataset.id));
  assert.ok(await drawnAsTheAppDrewIt(), 'after the import');
  // The import shows the whole arranged tree. Zoomed in far enough that the drawing is made
  // again, most of it lies outside the view.
  for (let i = 0; i < 11; i++) await page.keyboard.press('=');
  assert.ok(await drawnAsTheAppDrewIt(), 'after zooming in');
  const first = await drawnIds();
  assert.ok(first.length > 0 && first.length < 1288 / 2, `only what is near the view is drawn (${first.length} groups)`);

  await page.keyboard.press('m');
  assert.ok(await drawnAsTheAppDrewIt(), 'after adding a man');
  const man = page.locator('#world .obj.ind.sel').first();
  const box = await man.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 + 40, box.y + box.height / 2 + 30, { steps: 3 });
  assert.ok(await drawnAsTheAppDrewIt(), 'during the move preview');
  await page.mouse.up();
  assert.ok(await drawnAsTheAppDrewIt(), 'after the move');
  await page.keyboard.press('Control+z');
  assert.ok(await drawnAsTheAppDrewIt(), 'after undo');

  // Pan a long way over the background: other people come into the drawing.
  await page.evaluate(() => {
    const send = (type, x) => window.rootweaver.ccall('rw_pointer', null, ['string'],
      [JSON.stringify({ type, id: 7, kind: 'mouse', button: 0, x, y: 400, obj: '' })]);
    send('down', 900);
    for (let x = 880; x >= 300; x -= 20) send('move', x);
    send('up', 300);
  });
  assert.ok(await drawnAsTheAppDrewIt(), 'after panning');
  const later = await drawnIds();
  assert.ok(later.some((id) => !first.includes(id)), 'people further along the tree are drawn after panning');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a key is suppressed only when its command ran', async () => {
  const { page, errors, context } = await freshPage();
  // Dispatches a key as the keyboard would and tells whether the page kept the platform's action.
  const suppressed = (key, modifiers = {}) => page.evaluate(({ key, modifiers }) => {
    const event = new KeyboardEvent('keydown', { key, ...modifiers, bubbles: true, cancelable: true });
    document.body.dispatchEvent(event);
    return event.defaultPrevented;
  }, { key, modifiers });
  assert.equal(await suppressed('z', { ctrlKey: true }), false, 'nothing to undo yet');
  assert.equal(await suppressed('m'), true, 'M creates a man');
  assert.equal(await peopleInDocument(page), 1);
  assert.equal(await suppressed('z', { ctrlKey: true }), true, 'now it undoes');
  const commandOf = { p: 'print', f: 'find', 1: 'bookmark:1', c: 'copy', v: 'paste' };
  for (const [key, command] of Object.entries(commandOf)) {
    const known = await page.evaluate((id) => window.rootweaver.ccall('rw_command_known', 'number', ['string'], [id]) === 1, command);
    if (!known) assert.equal(await suppressed(key, { ctrlKey: true }), false, `Ctrl+${key}: ${command} does not exist`);
  }
  assert.equal(await suppressed('F5'), false);
  assert.deepEqual(errors, []);
  await context.close();
});

test('hit areas paint nothing yet take the pointer; a selected line or couple shows its frame', async () => {
  const { page, errors, context } = await freshPage();
  await openFile(page, arpad, 'arpad');
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  // A press in a person's hit area beside the symbol (its padding) selects that person.
  const person = await page.evaluate(() => {
    const hit = document.querySelector('#world .obj.ind > rect.hit');
    const box = hit.getBoundingClientRect();
    const at = { x: box.left + 1, y: box.top + 1 };
    return { id: hit.closest('.obj').dataset.id, at, under: document.elementFromPoint(at.x, at.y) === hit,
             visibility: getComputedStyle(hit).visibility };
  });
  assert.equal(person.under, true, 'the hit area is what the pointer meets there');
  assert.equal(person.visibility, 'hidden');
  await page.mouse.click(person.at.x, person.at.y);
  assert.equal(await page.getAttribute('#world .obj.sel', 'data-id'), person.id);

  // A couple line selected: its hit area is shown as the dashed frame, with its stroke.
  const family = await page.getAttribute('#world .obj.fam', 'data-id');
  await page.evaluate((id) => window.rootweaver.command('showObject:' + id), family);
  const frame = await page.evaluate((id) => {
    const hit = document.querySelector(`#world .obj.fam.sel[data-id="${id}"] > .hit`);
    const style = getComputedStyle(hit);
    return { visibility: style.visibility, dashes: style.strokeDasharray };
  }, family);
  assert.deepEqual(frame, { visibility: 'visible', dashes: '4px, 3px' });
  assert.deepEqual(errors, []);
  await context.close();
});
