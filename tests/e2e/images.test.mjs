// The page's image service against the cases the native one passes (tests/platform/data/
// image_cases.json): decoding the photo types at most a given width, refusing what is not a
// complete image, SVG rasterised stretched to a PNG, whole or tile by tile (in a worker, or in the
// page where no worker can draw), and object URLs as references.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage, callExport } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const data = path.join(root, 'tests', 'platform', 'data');
const cases = JSON.parse(fs.readFileSync(path.join(data, 'image_cases.json'), 'utf8'));
const webRoot = process.env.RW_WEB_ROOT || undefined;

let browser;
let page;
let errors;
before(async () => {
  browser = await startBrowser({ serve: { root: webRoot } });
  ({ page, errors } = await openPage(browser));
});
after(async () => { await browser.close(); });

// The pixels the page's decoder gives: { w, h, rgba } or { error }.
async function decode(bytes, maxWidth) {
  const r = await callExport(page, 'rw_images_decode', [{ bytes: Array.from(bytes) }, maxWidth]);
  if (!r.ok) return { error: r.value };
  const b = Buffer.from(r.value);
  return { w: b.readUInt32LE(0), h: b.readUInt32LE(4), rgba: b.subarray(8) };
}

// The pixel at (x, y) as 0xRRGGBBAA.
const pixel = (image, x, y) => image.rgba.readUInt32BE((y * image.w + x) * 4);
const near = (a, b, slack) => [24, 16, 8, 0].every((shift) => Math.abs(((a >>> shift) & 255) - ((b >>> shift) & 255)) <= slack);
const hex = (n) => n.toString(16).padStart(8, '0');

// The bytes a refusal case describes (as in the native test).
function caseBytes(c) {
  if (typeof c.text === 'string') return Buffer.from(c.text, 'utf8');
  if (typeof c.hex === 'string') return Buffer.from(c.hex, 'hex');
  let bytes = Buffer.from(fs.readFileSync(path.join(data, c.file)));
  if (c.keepHalf) bytes = bytes.subarray(0, Math.floor(bytes.length / 2));
  if (typeof c.flipFrom === 'number') for (let k = c.flipFrom; k < bytes.length - c.flipBeforeEnd; k++) bytes[k] ^= c.flipWith;
  return bytes;
}

test('every photo type decodes at most the asked width, as natively', async () => {
  assert.ok(cases.decode.length > 0);
  for (const c of cases.decode) {
    const label = `${c.file} at most ${c.maxWidth}`;
    const image = await decode(fs.readFileSync(path.join(data, c.file)), c.maxWidth);
    assert.equal(image.error, undefined, label);
    assert.deepEqual([image.w, image.h], [c.w, c.h], label);
    assert.equal(image.rgba.length, c.w * c.h * 4, label);
    if (c.slack === 255) continue;
    assert.ok(near(pixel(image, 0, 0), 0xff0000ff, c.slack), `${label}: ${hex(pixel(image, 0, 0))}`);
    if (c.w === 1) continue;
    const expect = [[Math.floor(c.w * 3 / 8), 0, 0x00ff00ff], [Math.floor(c.w * 5 / 8), 0, 0x0000ffff],
      [c.w - 1, 0, 0xffffffff], [0, c.h - 1, 0x000000ff]];
    for (const [x, y, colour] of expect) {
      assert.ok(near(pixel(image, x, y), colour, c.slack), `${label} at ${x},${y}: ${hex(pixel(image, x, y))}`);
    }
  }
});

test('what is not a complete image is refused with a message', async () => {
  for (const c of cases.refuse) {
    const image = await decode(caseBytes(c), 512);
    assert.ok(image.error, `${c.what} was decoded`);
  }
});

test('an SVG picture is drawn stretched to the asked size and encoded as PNG', async () => {
  const r = cases.rasterise;
  const png = await callExport(page, 'rw_images_svg_to_png', [r.svg, r.width, r.height]);
  assert.equal(png.ok, true, png.value);
  const bytes = Buffer.from(png.value);
  assert.equal(bytes.subarray(0, 8).toString('hex'), '89504e470d0a1a0a');
  assert.deepEqual([bytes.readUInt32BE(16), bytes.readUInt32BE(20)], [r.width, r.height]);
  const back = await decode(bytes, 1000);
  for (const [x, y, colour] of r.pixels) assert.equal(hex(pixel(back, x, y)), colour, `at ${x},${y}`);

  for (const c of cases.rasteriseRefused) {
    const refused = await callExport(page, 'rw_images_svg_to_png', [c.svg, c.width, c.height]);
    assert.equal(refused.ok, false, c.what);
  }
});

// The page set up before it loads: its workers counted, made to fail or, with OffscreenCanvas
// gone, not used at all.
const workerSetups = {
  'in the worker': () => {
    const Original = window.Worker;
    window.workersStarted = 0;
    window.Worker = class extends Original {
      constructor(...args) { super(...args); window.workersStarted += 1; }
    };
  },
  'in the page, when the worker cannot start': () => {
    const Original = window.Worker;
    window.workersStarted = 0;
    window.Worker = class extends Original {
      constructor() { super('no-such-worker.js'); window.workersStarted += 1; }
    };
  },
  'in the page, without OffscreenCanvas': () => { window.workersStarted = 0; delete window.OffscreenCanvas; },
};

test('SVG tiles are drawn each onto its own rectangle, in the worker or in the page alone', async () => {
  const r = cases.rasteriseTiles;
  for (const [where, setup] of Object.entries(workerSetups)) {
    const context = await browser.newContext();
    await context.addInitScript(setup);
    const { page: tiled } = await openPage(browser, '', context);
    const png = await callExport(tiled, 'rw_images_svg_tiles_to_png', [JSON.stringify(r.tiles), r.width, r.height]);
    assert.equal(png.ok, true, `${where}: ${png.value}`);
    const bytes = Buffer.from(png.value);
    assert.equal(bytes.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', where);
    assert.deepEqual([bytes.readUInt32BE(16), bytes.readUInt32BE(20)], [r.width, r.height], where);
    const back = await decode(bytes, 1000);
    for (const [x, y, colour] of r.pixels) assert.equal(hex(pixel(back, x, y)), colour, `${where} at ${x},${y}`);
    assert.equal(await tiled.evaluate(() => window.workersStarted), where.includes('OffscreenCanvas') ? 0 : 1, where);

    for (const c of cases.rasteriseTilesRefused) {
      const refused = await callExport(tiled, 'rw_images_svg_tiles_to_png', [JSON.stringify(c.tiles), c.width, c.height]);
      assert.equal(refused.ok, false, `${where}: ${c.what}`);
      assert.ok(refused.value.length > 0, `${where}: ${c.what} says why`);
    }
    await context.close();
  }
});

test('references are object URLs an image can show until they are released', async () => {
  const bytes = Array.from(fs.readFileSync(path.join(data, 'photo.png')));
  const shown = await page.evaluate(async (bytes) => {
    const m = window.rootweaver.module;
    const ptr = m._malloc(bytes.length);
    m.HEAPU8.set(bytes, ptr);
    const reference = () => m.ccall('rw_images_reference', 'string', ['number', 'number', 'string'], [ptr, bytes.length, 'image/png']);
    const first = reference();
    const second = reference();
    m._free(ptr);
    const load = (url) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve(image.naturalWidth);
      image.onerror = () => resolve(0);
      image.src = url;
    });
    const width = await load(first);
    m.ccall('rw_images_release', null, ['string'], [first]);
    const afterRelease = await load(first + '#again');
    return { first, second, width, afterRelease };
  }, bytes);
  assert.match(shown.first, /^blob:/);
  assert.notEqual(shown.first, shown.second);
  assert.equal(shown.width, 4);
  assert.equal(shown.afterRelease, 0, 'a released reference shows nothing');
  // The released reference's failed load is the only error.
  assert.deepEqual(errors.filter((e) => !e.includes('ERR_FILE_NOT_FOUND')), []);
});
