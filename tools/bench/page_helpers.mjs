// What the page benchmarks share: medians, the import of IvarKingOfDublin.ged as the file picker
// hands it over, the step timer that runs in the page, and reporting the times.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const ivarBase64 = fs.readFileSync(path.resolve(root, 'tests', 'fixtures', 'gedcom', 'IvarKingOfDublin.ged')).toString('base64');

export const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

// Imports the tree into the open page (bytes into the app's memory, then rw_file) and waits until
// it is the window's document and the app's warm-up runs are over.
export async function importIvar(page) {
  await page.evaluate((base64) => {
    const rw = window.rootweaver;
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const ptr = rw.module._malloc(bytes.length);
    rw.module.HEAPU8.set(bytes, ptr);
    rw.ccall('rw_file', null, ['string', 'number', 'number', 'string', 'number', 'number'],
      ['file', 0, 1, 'IvarKingOfDublin.ged', ptr, bytes.length]);
    rw.module._free(ptr);
  }, ivarBase64);
  await page.waitForFunction(() => document.getElementById('docName').value === 'IvarKingOfDublin');
  await page.waitForTimeout(1500);
}

// Runs in the page (page.evaluate(pageTiming, selectors)): window.benchTime(step) runs step() and
// times it to its return, to a forced style and layout (read from the elements the selectors
// name, the canvas and the drawing unless given: a box, and an SVG group's bounding box) and to
// the next frame (requestAnimationFrame, then a task); window.benchOpen(name, bytes) hands a file
// to the app as the file picker does.
export const pageTiming = (selectors = ['#canvas', '#world']) => {
  const forceLayout = () => {
    document.body.getBoundingClientRect();
    for (const selector of selectors) {
      const el = document.querySelector(selector);
      if (!el) continue;
      if (el instanceof SVGGraphicsElement && el.ownerSVGElement) el.getBBox();
      else el.getBoundingClientRect();
    }
  };
  window.benchTime = async (step) => {
    const t0 = performance.now();
    step();
    const t1 = performance.now();
    forceLayout();
    const t2 = performance.now();
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    return { app: t1 - t0, layout: t2 - t0, frame: performance.now() - t0 };
  };
  window.benchOpen = (name, bytes) => {
    const rw = window.rootweaver;
    const ptr = rw.module._malloc(bytes.length);
    rw.module.HEAPU8.set(bytes, ptr);
    rw.ccall('rw_file', null, ['string', 'number', 'number', 'string', 'number', 'number'], ['file', 0, 1, name, ptr, bytes.length]);
    rw.module._free(ptr);
  };
};

const summaryOf = (list, key) => {
  const xs = list.map((t) => t[key]);
  return `median ${median(xs).toFixed(1)} ms (min ${Math.min(...xs).toFixed(1)}, max ${Math.max(...xs).toFixed(1)})`;
};

// Prints the three times of a list of benchTime results, and with a baseline the ratio of the
// medians to the frame.
export function report(title, list, baseline) {
  if (list.length === 0) {
    console.log(`${title}: not in this build`);
    return;
  }
  console.log(`${title} (n=${list.length})`);
  console.log(`  app work:               ${summaryOf(list, 'app')}`);
  console.log(`  with style and layout:  ${summaryOf(list, 'layout')}`);
  console.log(`  until the next frame:   ${summaryOf(list, 'frame')}`);
  if (baseline) {
    const ratio = median(list.map((t) => t.frame)) / median(baseline.map((t) => t.frame));
    console.log(`  to the frame, against the baseline: ${ratio.toFixed(2)}x`);
  }
}
