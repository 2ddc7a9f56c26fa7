// The canvas as a user meets it, with real pointer events: dragging the bend handle of a child
// line and undoing it, drawing a stroke with a pen and converting it to a woman, erasing two
// strokes in one drag and undoing it, pinching with two fingers, and the long press that asks for
// the context menu.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage, openFile } from './browser.mjs';

// tests/ui/data/canvas.xml: Adam (1) and Eve (2) with their son Cain (3), whose child line
// (PedigreeLinks#2) bends at (80, -90); Abel (4) alone; a household around the couple; a red and a
// black ink stroke (Shapes#0, Shapes#1) on the map Main and one on the map Other.
const CANVAS = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'ui', 'data', 'canvas.xml');

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser.close(); });

// The window is tall enough for the canvas to keep its height under the four toolbars.
const openCanvas = async (contextOptions = {}) => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 960 }, ...contextOptions });
  const { page, errors } = await openPage(browser, '', context);
  await openFile(page, CANVAS, 'canvas');
  // The view is fitted at the next frame; the fit frames the people, and one step out brings the
  // ink above them well inside the canvas too.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  await page.click('.zoom [data-cmd="zoomout"]');
  return { page, errors, context };
};
const xml = (page) => page.evaluate(() => window.rootweaver.xml());
const count = (text, pattern) => (text.match(pattern) || []).length;
// The window point of a drawing point (y down), through the world group's transform.
const screenOf = async (page, x, y) => {
  const point = await page.evaluate(([x, y]) => {
    const p = new DOMPoint(x, y).matrixTransform(document.getElementById('world').getScreenCTM());
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    const inside = p.x > canvas.left + 20 && p.x < canvas.right - 20 && p.y > canvas.top + 20 && p.y < canvas.bottom - 20;
    return { x: p.x, y: p.y, inside };
  }, [x, y]);
  assert.ok(point.inside, `the drawing point ${x},${y} shows inside the canvas`);
  return { x: point.x, y: point.y };
};

test('dragging the bend handle of a child line moves the bend in one step that undo takes back', async () => {
  const { page, errors, context } = await openCanvas();
  const before = await xml(page);
  const onLine = await screenOf(page, 80, 75);
  await page.mouse.click(onLine.x, onLine.y);
  assert.equal(await page.locator('#world .obj.ped.sel').count(), 1, 'the click on the line selects it');
  const handle = page.locator('#world circle.handle[data-bend="0"]');
  assert.equal(await handle.count(), 1);
  assert.equal(await page.locator('#world circle.handle.add[data-seg]').count(), 2);
  const box = await handle.boundingBox();
  const from = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const to = await screenOf(page, 120, 90);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 6 });
  assert.equal(await xml(page), before, 'nothing changes while dragging');
  assert.match(await page.getAttribute('#world [data-id="PedigreeLinks#2"]', 'data-route'), / 120,90 /, 'the preview follows');
  await page.mouse.up();
  assert.match(await xml(page), /<Points>120,-90<\/Points>/);
  assert.equal(await page.locator('#world circle.handle[data-bend="0"]').count(), 1, 'the handles are back');
  await page.keyboard.press('Control+z');
  assert.equal(await xml(page), before, 'one undo step');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a pen stroke becomes one ink shape, and Convert makes it a woman', async () => {
  const { page, errors, context } = await openCanvas();
  await page.evaluate(() => window.rootweaver.command('ink'));
  assert.equal(await page.isVisible('#inkBar'), true);
  assert.equal(await page.locator('#canvas.inking').count(), 1);
  const inkBefore = count(await xml(page), /Ink="Y"/g);
  const start = await screenOf(page, 300, -60);
  const cdp = await context.newCDPSession(page);
  const pen = (type, x, y, extra = {}) => cdp.send('Input.dispatchMouseEvent',
    { type, x, y, pointerType: 'pen', button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1, force: 0.6, ...extra });
  await pen('mousePressed', start.x, start.y);
  for (let i = 1; i <= 12; i++) await pen('mouseMoved', start.x + 6 * i, start.y + 4 * Math.sin(i));
  assert.equal(await page.locator('#world #inkLive').count(), 1, 'the stroke shows while drawing');
  await pen('mouseReleased', start.x + 72, start.y);
  assert.equal(await page.locator('#world #inkLive').count(), 0);
  const after = await xml(page);
  assert.equal(count(after, /Ink="Y"/g), inkBefore + 1, 'one ink shape for the whole stroke');
  assert.match(after, /<Shape Ink="Y"><Position><Points>[^<]+<\/Points><\/Position><Display><Color Line="#111827" Fill="#111827"\/><\/Display><\/Shape>\s*<\/Shapes>/);
  assert.equal(await page.locator('#world .obj.ink.sel').count(), 1, 'the new drawing is selected');

  await page.click('#inkConvert');
  const women = count(after, /<Gender>F<\/Gender>/g);
  await page.click('#props button[data-cmd="inkPerson:F"]');
  const converted = await xml(page);
  assert.equal(count(converted, /<Gender>F<\/Gender>/g), women + 1, 'a woman');
  assert.equal(count(converted, /Ink="Y"/g), inkBefore, 'in place of the ink');
  assert.equal(await page.locator('#world .obj.ind.sel').count(), 1, 'and she is selected');
  assert.deepEqual(errors, []);
  await context.close();
});

test('one drag of the eraser removes both strokes it crosses, and undo brings them back', async () => {
  const { page, errors, context } = await openCanvas();
  const before = await xml(page);
  await page.evaluate(() => window.rootweaver.command('ink'));
  await page.click('#inkErase');
  assert.equal(await page.getAttribute('#inkErase', 'aria-pressed'), 'true');
  const top = await screenOf(page, 220, -165);
  const bottom = await screenOf(page, 220, -105);
  await page.mouse.move(top.x, top.y);
  await page.mouse.down();
  await page.mouse.move(bottom.x, bottom.y, { steps: 8 });
  assert.equal(await page.locator('#world .obj.ink[fill-opacity="0.15"][stroke-opacity="0.15"]').count(), 2, 'both fade while the eraser passes');
  await page.mouse.up();
  const erased = await xml(page);
  assert.equal(count(erased, /Ink="Y"/g), 1, 'only the stroke on the other map is left');
  assert.equal(await page.locator('#world .obj.ink').count(), 0);
  await page.keyboard.press('Control+z');
  assert.equal(await xml(page), before, 'one undo step brings both back');
  assert.equal(await page.locator('#world .obj.ink').count(), 2);
  assert.deepEqual(errors, []);
  await context.close();
});

// Touches through the browser's own input pipeline: they arrive as pointer events of type touch.
const touch = (cdp, type, points) => cdp.send('Input.dispatchTouchEvent', {
  type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 2, radiusY: 2, force: 1 })),
});

test('pinching with two fingers zooms the canvas', async () => {
  const { page, errors, context } = await openCanvas({ hasTouch: true });
  const cdp = await context.newCDPSession(page);
  const zoom = async () => Number((await page.textContent('#zoomVal')).replace('%', ''));
  const before = await zoom();
  const documentBefore = await xml(page);
  const centre = await screenOf(page, 50, 0);
  await touch(cdp, 'touchStart', [[centre.x - 40, centre.y], [centre.x + 40, centre.y]]);
  for (let step = 1; step <= 10; step++) {
    await touch(cdp, 'touchMove', [[centre.x - 40 - 4 * step, centre.y], [centre.x + 40 + 4 * step, centre.y]]);
  }
  await touch(cdp, 'touchEnd', []);
  const after = await zoom();
  assert.ok(after > before * 1.8 && after < before * 2.2, `the fingers went twice as far apart: ${before}% to ${after}%`);
  assert.equal(await xml(page), documentBefore, 'the pinch changed nothing in the document');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a long press on a person asks for its context menu', async () => {
  const { page, errors, context } = await openCanvas({ hasTouch: true });
  const cdp = await context.newCDPSession(page);
  const request = () => page.evaluate(() => JSON.parse(window.rootweaver.ccall('rw_context_request', 'string', [], [])));
  assert.equal(await request(), null);
  const abel = await screenOf(page, 300, 120);
  await touch(cdp, 'touchStart', [[abel.x, abel.y]]);
  await touch(cdp, 'touchMove', [[abel.x + 3, abel.y + 2]]);
  await page.waitForTimeout(750);
  const asked = await request();
  assert.equal(asked && asked.obj, 'ind00004', 'the menu is asked for the person under the finger');
  assert.ok(Math.abs(asked.x - abel.x) < 1 && Math.abs(asked.y - abel.y) < 1, 'at the press point');
  assert.match(await page.textContent('#status2'), /^1 selected/, 'the person is selected for the menu');
  assert.equal(await page.locator('#menuPop-0 .mi-label').first().textContent(), 'Link as Child', 'the people menu opens');
  await touch(cdp, 'touchEnd', []);
  assert.equal((await request()).obj, 'ind00004', 'the lift asks nothing more');
  assert.equal(await page.locator('#menus .menu-pop').count(), 1, 'and leaves the menu open');
  assert.match(await xml(page), /ind00004"><Gender>M<\/Gender><Position>300,-120<\/Position>/, 'and moved nothing');
  assert.deepEqual(errors, []);
  await context.close();
});
