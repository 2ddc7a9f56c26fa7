// Pictures and exports as the user meets them in the page: photos dropped and picked, shown in
// picture mode and carried inside the SVG and PNG downloads (read back by file, rsvg-convert and a
// PNG reader of our own), and printing: Ctrl+P prepares the print sheet, whose pages, paper and title
// are checked in the PDF the browser prints from it (pdfinfo, pdftotext).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage, openFile } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const arpad = path.join(root, 'tests', 'fixtures', 'genopro', 'arpad.gno');
const photo = fs.readFileSync(path.join(root, 'tests', 'platform', 'data', 'photo.png'));
const pngStats = path.join(root, 'tests', 'render', 'png_stats.py');

// Ann's photo is named with a Windows path; the file linked is "ann.PNG".
const withPhoto = `<GenoPro><GenoMaps><GenoMap Name="Kin"/></GenoMaps>
<Individuals><Individual ID="ind00001"><Name>Ann</Name><Gender>F</Gender><Position>0,0</Position>
<Pictures Primary="pic00001">pic00001</Pictures></Individual>
<Individual ID="ind00002"><Name>Bob</Name><Gender>M</Gender><Position>200,0</Position></Individual></Individuals>
<Pictures><Picture ID="pic00001"><Path Relative="Ann.png">C:\\Photos\\Ann.png</Path><Name>Ann</Name></Picture></Pictures></GenoPro>`;

let browser;
let tmp;
before(async () => {
  browser = await startBrowser();
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-exports-'));
});
after(async () => {
  await browser.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

// A page whose stored preferences hold the layout, and whose browser print dialog only notes
// what the print sheet held when it was asked for.
async function freshPage(layout = null) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 820 } });
  await context.addInitScript((layout) => {
    if (layout) localStorage.setItem('rootweaver:prefs', JSON.stringify({ layout }));
    window.printed = [];
    window.print = () => {
      const sheet = document.getElementById('printSheet');
      window.printed.push({ pages: sheet.querySelectorAll('.print-page > svg').length });
    };
  }, layout);
  const opened = await openPage(browser, '', context);
  return { ...opened, context };
}

const toast = (page) => page.textContent('#toast');
const waitForToast = (page, text) =>
  page.waitForFunction((text) => document.getElementById('toast').textContent === text, text, { timeout: 20000 });

async function drop(page, files) {
  await page.evaluate((files) => {
    const transfer = new DataTransfer();
    for (const f of files) transfer.items.add(new File([new Uint8Array(f.bytes)], f.name));
    document.getElementById('stage').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files.map((f) => ({ name: f.name, bytes: Array.from(f.bytes) })));
}

// Runs a command and saves the download it starts.
async function download(page, command) {
  const started = page.waitForEvent('download');
  await page.evaluate((id) => window.rootweaver.command(id), command);
  const file = await started;
  const saved = path.join(tmp, `${Date.now()}-${file.suggestedFilename()}`);
  await file.saveAs(saved);
  return { name: file.suggestedFilename(), path: saved };
}

test('a dropped photo shows in picture mode and travels inside the SVG and PNG downloads', async () => {
  const { page, errors, context } = await freshPage();
  await drop(page, [{ name: 'Kin.xml', bytes: Buffer.from(withPhoto) }]);
  await waitForToast(page, '1 photos referenced. Use File \u203a Link photo folder\u2026 to show them.');
  assert.equal(await page.textContent('#status2'), 'Photos not linked');

  await drop(page, [{ name: 'ann.PNG', bytes: photo }, { name: 'notes.txt', bytes: Buffer.from('x') }]);
  await waitForToast(page, '1 photos linked');
  assert.equal(await page.textContent('#status2'), '1 photos linked');
  assert.equal(await page.locator('#world image').count(), 0, 'picture mode is off');
  await page.evaluate(() => window.rootweaver.command('pictureMode'));
  const shown = await page.evaluate(async () => {
    const image = document.querySelector('#world image');
    const href = image && image.getAttribute('href');
    const response = href && await fetch(href);
    return { href, type: response && response.headers.get('content-type') };
  });
  assert.match(shown.href, /^blob:/);
  assert.equal(shown.type, 'image/png');

  const svg = await download(page, 'exportSvg');
  assert.equal(svg.name, 'Kin - Kin.svg');
  await waitForToast(page, 'SVG exported');
  const text = fs.readFileSync(svg.path, 'utf8');
  assert.ok(text.includes(`href="data:image/png;base64,${photo.toString('base64')}"`), 'the photo is embedded');
  assert.ok(!text.includes('blob:') && !text.includes('class="hit"'));
  const width = Number(text.match(/<svg [^>]*width="(\d+)"/)[1]);
  const height = Number(text.match(/<svg [^>]*height="(\d+)"/)[1]);
  assert.equal(execFileSync('file', ['-b', '--mime-type', svg.path], { encoding: 'utf8' }).trim(), 'image/svg+xml');
  const rendered = path.join(tmp, 'svg.png');
  execFileSync('rsvg-convert', ['-o', rendered, svg.path]);
  assert.ok(Number(execFileSync('python3', [pngStats, rendered], { encoding: 'utf8' }).split(' ')[2]) > 0);

  const png = await download(page, 'exportPng');
  assert.equal(png.name, 'Kin - Kin.png');
  await waitForToast(page, 'PNG exported');
  const scale = Math.min(3, 16000 / Math.max(width, height));
  const [w, h, inked] = execFileSync('python3', [pngStats, png.path], { encoding: 'utf8' }).trim().split(' ').map(Number);
  assert.deepEqual([w, h], [Math.ceil(width * scale), Math.ceil(height * scale)]);
  assert.match(execFileSync('file', ['-b', png.path], { encoding: 'utf8' }), new RegExp(`^PNG image data, ${w} x ${h},`));
  assert.ok(inked > 0, 'the PNG is not blank');
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains('busy')), false);
  assert.deepEqual(errors, []);
  await context.close();
});

// Twenty-one people in a row, 120 apart, Ann among them with her photo: wide enough that the PNG
// is drawn in four tiles.
const rowOfPeople = () => {
  let people = '';
  for (let k = 0; k <= 20; k++) {
    const inner = k === 10 ? '<Name>Ann</Name><Gender>F</Gender><Pictures Primary="pic00001">pic00001</Pictures>'
                           : `<Name>Person ${k}</Name><Gender>${k % 2 ? 'M' : 'F'}</Gender>`;
    people += `<Individual ID="ind${100 + k}">${inner}<Position>${120 * k},0</Position></Individual>`;
  }
  return `<GenoPro><GenoMaps><GenoMap Name="Row"/></GenoMaps><Individuals>${people}</Individuals>` +
    '<Pictures><Picture ID="pic00001"><Path>Ann.png</Path></Picture></Pictures></GenoPro>';
};

test('a wide PNG, drawn tile by tile, is the picture the SVG shows, read back by independent readers', async () => {
  const { page, errors, context } = await freshPage();
  await drop(page, [{ name: 'Row.xml', bytes: Buffer.from(rowOfPeople()) }]);
  await page.waitForFunction(() => document.getElementById('docName').value === 'Row');
  await drop(page, [{ name: 'ann.png', bytes: photo }]);
  await waitForToast(page, '1 photos linked');
  await page.evaluate(() => window.rootweaver.command('pictureMode'));
  const svg = fs.readFileSync((await download(page, 'exportSvg')).path, 'utf8');
  const png = await download(page, 'exportPng');
  const [w, h, inked] = execFileSync('python3', [pngStats, png.path], { encoding: 'utf8' }).trim().split(' ').map(Number);
  const width = Number(svg.match(/<svg [^>]*width="(\d+)"/)[1]);
  const height = Number(svg.match(/<svg [^>]*height="(\d+)"/)[1]);
  assert.deepEqual([w, h], [width * 3, height * 3]);
  assert.ok(w > 3 * 2048, `${w} pixels wide: more than three tiles`);
  assert.match(execFileSync('file', ['-b', png.path], { encoding: 'utf8' }), new RegExp(`^PNG image data, ${w} x ${h},`));
  assert.ok(inked > 0);

  // The SVG drawn whole by the same browser at the same size: the same pixels, the seams, the
  // photo and the people near them included.
  const compared = await page.evaluate(async ({ svg, tiled, w, h }) => {
    const pixels = async (blob) => {
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    };
    const image = new Image();
    image.src = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    await image.decode();
    const canvas = new OffscreenCanvas(w, h);
    canvas.getContext('2d').drawImage(image, 0, 0, w, h);
    const whole = await pixels(await canvas.convertToBlob({ type: 'image/png' }));
    const parts = await pixels(new Blob([new Uint8Array(tiled)], { type: 'image/png' }));
    let differ = 0;
    let photoPixels = 0;
    for (let at = 0; at < whole.length; at += 4) {
      if ([0, 1, 2, 3].some((c) => Math.abs(whole[at + c] - parts[at + c]) > 24)) differ++;
      // The photo's top row is red, green, blue and white; its middle shows in Ann's circle.
      if (parts[at] < 60 && parts[at + 1] > 200 && parts[at + 2] < 60) photoPixels++;
    }
    return { differ, photoPixels, length: whole.length / 4 };
  }, { svg, tiled: Array.from(fs.readFileSync(png.path)), w, h });
  assert.equal(compared.length, w * h);
  assert.ok(compared.differ <= compared.length / 10000, `${compared.differ} of ${compared.length} pixels differ`);
  assert.ok(compared.photoPixels > 0, 'the photo is drawn');
  assert.deepEqual(errors, []);
  await context.close();
});

test('photos picked in the pickers are linked, and what is no image is said', async () => {
  const { page, errors, context } = await freshPage();
  const photoFile = path.join(tmp, 'Ann.png');
  const notes = path.join(tmp, 'notes.txt');
  const broken = path.join(tmp, 'broken.jpg');
  fs.writeFileSync(photoFile, photo);
  fs.writeFileSync(notes, 'notes');
  fs.writeFileSync(broken, 'not a picture');
  await page.setInputFiles('#photoPick', [notes]);
  await waitForToast(page, 'No images selected');
  await page.setInputFiles('#photoPick', [photoFile, broken, notes]);
  await waitForToast(page, '1 photos linked; skipped 1 that could not be decoded');
  assert.equal(await page.textContent('#status2'), '1 photos linked');

  // A person's own photo: the picker is reset after use, so the same file can be chosen again.
  await page.evaluate(() => window.rootweaver.command('addPhoto'));
  await waitForToast(page, 'Select a person first.');
  await page.evaluate(() => window.rootweaver.command('female'));
  await page.setInputFiles('#photoFile', [photoFile]);
  await page.waitForFunction(() => /<Pictures Primary="pic00001">pic00001<\/Pictures>/.test(window.rootweaver.xml()));
  assert.equal(await page.inputValue('#photoFile'), '');
  await page.evaluate(() => window.rootweaver.command('removePhoto'));
  assert.match(await page.evaluate(() => window.rootweaver.xml()), /<Pictures>pic00001<\/Pictures>/);
  assert.deepEqual(errors, []);
  await context.close();
});

// The pages of the PDF the browser prints from the sheet: count, size in points, first page's text.
async function printedPdf(page, name) {
  const file = path.join(tmp, name);
  fs.writeFileSync(file, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
  const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
  const size = info.match(/Page size:\s+([\d.]+) x ([\d.]+) pts/);
  const pages = Number(info.match(/Pages:\s+(\d+)/)[1]);
  const text = (n) => (n <= pages ? execFileSync('pdftotext', ['-f', String(n), '-l', String(n), file, '-'], { encoding: 'utf8' }) : '');
  return { pages, size: [Math.round(Number(size[1])), Math.round(Number(size[2]))], first: text(1), second: text(2) };
}

test('Ctrl+P prints the sheet: one page on Letter landscape, more across on A4 portrait', async () => {
  const cases = [
    { layout: null, pages: 1, mm: [279, 216], title: true },
    { layout: { paper: 'A4', landscape: false, pagesWide: 2, title: true }, pages: 0, mm: [210, 297], title: true },
    { layout: { paper: 'A3', landscape: true, pagesWide: 3, title: false }, pages: 0, mm: [420, 297], title: false },
  ];
  for (const c of cases) {
    const label = JSON.stringify(c.layout);
    const { page, errors, context } = await freshPage(c.layout);
    await openFile(page, arpad, 'arpad');
    const map = (await page.textContent('#status')).match(/on \u201c(.*)\u201d/)[1];
    await page.click('#canvas');
    await page.keyboard.press('Control+p');
    await page.waitForFunction(() => window.printed.length === 1);
    const sheetPages = (await page.evaluate(() => window.printed[0].pages));
    if (c.pages) assert.equal(sheetPages, c.pages, label);
    else assert.ok(sheetPages > 1, `${label}: ${sheetPages} pages`);
    const pdf = await printedPdf(page, `print-${sheetPages}.pdf`);
    assert.equal(pdf.pages, sheetPages, `${label}: the printed pages`);
    assert.deepEqual(pdf.size, c.mm.map((mm) => Math.round(mm * 72 / 25.4)), label);
    const heading = `arpad \u2014 ${map}`;
    assert.equal(pdf.first.includes(heading), c.title, `${label}: title "${heading}" in ${pdf.first.slice(0, 80)}`);
    if (sheetPages > 1) assert.ok(!pdf.second.includes(heading), `${label}: the title is on the first page only`);
    // On screen the sheet stays hidden.
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('printSheet')).display), 'none');
    assert.deepEqual(errors, []);
    await context.close();
  }
});
