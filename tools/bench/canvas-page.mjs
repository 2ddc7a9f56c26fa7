// Page benchmark of the canvas's pointer work on a large tree (IvarKingOfDublin.ged, 1,288 people)
// in headless Chromium at 1280 x 820, each step timed three ways as in editor-page.mjs (the app's
// work until the call returns, with the browser's style and layout, and until the next frame):
//   - a live ink stroke of 300 samples: every pointer move of the pen, against hover moves that
//     drive nothing (the pointer path's own cost),
//   - a bend preview step (dragging the insertion handle of a child line), against a move-preview
//     step of a person in the same run,
//   - erasing: the eraser dragged across 50 strokes, one crossed per move, against the same drag
//     beside them (every stroke tested, none hit).
//   node tools/bench/canvas-page.mjs [runs]
// `runs` repeats the bend and move previews (default 21); the stroke and the erasing are one drag
// each, every move measured. RW_WEB_ROOT names another build of the page to measure.
import { startBrowser, openPage } from '../../tests/e2e/browser.mjs';
import { importIvar, median, pageTiming } from './page_helpers.mjs';

const runs = Number(process.argv[2] || 21);
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];

const browser = await startBrowser({
  context: { viewport: { width: 1280, height: 820 }, serviceWorkers: 'block' },
  serve: process.env.RW_WEB_ROOT ? { root: process.env.RW_WEB_ROOT } : {},
});
const { page } = await openPage(browser);
await importIvar(page);
await page.evaluate(pageTiming);
const people = await page.textContent('#status');

// In the page: the timing helpers and the two parts of the measurement.
await page.evaluate(() => {
  const rw = window.rootweaver;
  const time = window.benchTime;
  let clock = 0;
  const send = (type, x, y, more = {}) => rw.ccall('rw_pointer', null, ['string'], [JSON.stringify({
    type, id: 1, kind: 'mouse', button: 0, x, y, pressure: 0.5, t: (clock += 8), obj: '', ...more })]);
  const canvas = document.getElementById('canvas').getBoundingClientRect();
  const inView = (g, marginRight = 0) => {
    const b = g.getBoundingClientRect();
    return b.width + b.height > 10 && b.left > canvas.left && b.right < canvas.right - marginRight &&
      b.top > canvas.top && b.bottom < canvas.bottom;
  };
  const drawn = () => ({ drawn: document.querySelectorAll('#world > .obj').length, scale: document.getElementById('zoomVal').textContent });

  window.benchInk = async () => {
    const left = canvas.left + 40, top = canvas.top + 120;
    // Moves of a pointer that is not down: the path every move takes before any gesture.
    const hover = [];
    for (let i = 0; i < 300; i++) hover.push(await time(() => send('move', left + i, top)));

    // One stroke of 300 samples with the pen.
    rw.command('ink');
    send('down', left, top);
    const stroke = [];
    for (let i = 1; i <= 300; i++) stroke.push(await time(() => send('move', left + 2 * i, top + 12 * Math.sin(i / 15))));
    send('up', left + 600, top);

    // 50 strokes stacked 10 pixels apart, then the eraser dragged beside them and across them,
    // each move with the coalesced samples of a quick drag (every 2 pixels). Each drag is
    // cancelled at its end: what is measured is the drag, not the deletion.
    for (let k = 0; k < 50; k++) {
      const y = top + 60 + 10 * k;
      send('down', left, y);
      for (let i = 1; i <= 20; i++) send('move', left + 10 * i, y + (i % 2));
      send('up', left + 200, y);
    }
    const inkShapes = document.querySelectorAll('#world .obj.ink').length;
    rw.command('inkTool:erase');
    const drag = async (x) => {
      const moves = [];
      send('down', x, top + 40);
      for (let k = 0; k <= 50; k++) {
        const y = top + 55 + 10 * k;
        const samples = [8, 6, 4, 2, 0].map((back) => [x, y - back, 0.5]);
        moves.push(await time(() => send('move', x, y, { samples })));
      }
      const faded = document.querySelectorAll('#world .obj.ink[fill-opacity="0.15"]').length;
      send('cancel', x, top + 600);
      return { moves, faded };
    };
    const beside = await drag(left + 400);
    const across = await drag(left + 100);
    rw.command('ink');
    return { hover, stroke, eraseBeside: beside.moves, erase: across.moves, fadedBeside: beside.faded,
             faded: across.faded, inkShapes, ...drawn() };
  };

  window.benchPreviews = async (runs) => {
    // A child line in view, selected; its first insertion handle dragged in 12-pixel steps.
    const line = [...document.querySelectorAll('#world .obj.ped')].find((g) => inView(g));
    const box = line.getBoundingClientRect();
    send('down', box.left + box.width / 2, box.top + box.height / 2, { obj: line.dataset.id });
    send('up', box.left + box.width / 2, box.top + box.height / 2);
    const handle = document.querySelector('#world circle.handle.add[data-seg="0"]').getBoundingClientRect();
    const hx = handle.left + handle.width / 2, hy = handle.top + handle.height / 2;
    send('down', hx, hy, { handle: { seg: '0' } });
    const bend = [];
    for (let i = 1; i <= runs; i++) bend.push(await time(() => send('move', hx + 12 * i, hy)));
    send('cancel', hx, hy);

    // A person dragged the same way: the move preview of the same run.
    const person = [...document.querySelectorAll('#world .obj.ind')].find((g) => inView(g, 300));
    const pb = person.getBoundingClientRect();
    const px = pb.left + pb.width / 2, py = pb.top + pb.height / 2;
    send('down', px, py, { obj: person.dataset.id });
    const move = [];
    for (let i = 1; i <= runs; i++) move.push(await time(() => send('move', px + 12 * i, py)));
    send('cancel', px, py);
    return { bend, move, ...drawn() };
  };
});
const fitted = await page.evaluate((runs) => window.benchPreviews(runs), runs);
await page.evaluate(() => window.rootweaver.command('zoom100'));
await page.waitForTimeout(300);
const editing = await page.evaluate((runs) => window.benchPreviews(runs), runs);
const ink = await page.evaluate(() => window.benchInk());
await browser.close();

const stats = (list, key) => {
  const xs = list.map((t) => t[key]);
  return { median: median(xs), p95: quantile(xs, 0.95), max: Math.max(...xs) };
};
const fmt = (s) => `median ${s.median.toFixed(2)} ms (p95 ${s.p95.toFixed(2)}, max ${s.max.toFixed(2)})`;
const report = (title, list, baseline) => {
  console.log(`${title} (n=${list.length})`);
  for (const [key, name] of [['app', 'app work:              '], ['layout', 'with style and layout: '], ['frame', 'until the next frame:  ']]) {
    const s = stats(list, key);
    const ratio = baseline ? `, ${(s.median / stats(baseline, key).median).toFixed(2)}x the baseline's median` : '';
    console.log(`  ${name} ${fmt(s)}${ratio}`);
  }
};
console.log(`document: ${people}`);
for (const [view, r] of [['the whole tree fitted', fitted], ['at 100%', editing]]) {
  console.log(`--- ${view}: ${r.drawn} object groups drawn around the view at ${r.scale}`);
  report('baseline: move preview step of a person', r.move);
  report('bend preview step of a child line', r.bend, r.move);
}
console.log(`--- ink at ${ink.scale}: ${ink.drawn} object groups drawn around the view`);
report('baseline: hover move (no gesture)', ink.hover);
report('live ink stroke, each of 300 pointer moves', ink.stroke, ink.hover);
report(`baseline: eraser dragged beside ${ink.inkShapes} strokes (${ink.fadedBeside} hit)`, ink.eraseBeside);
report(`eraser dragged across them (${ink.faded} faded, about one per move)`, ink.erase, ink.eraseBeside);
