// What the page benchmarks share: medians, the import of IvarKingOfDublin.ged as the file picker
// hands it over, and the step timer that runs in the page.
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

// In the page: window.benchTime(step) runs step() and times it to its return, to a forced layout
// and to the next frame.
export const timingHelpers = () => {
  window.benchTime = async (step) => {
    const t0 = performance.now();
    step();
    const t1 = performance.now();
    document.getElementById('canvas').getBoundingClientRect();
    document.getElementById('world').getBBox();
    const t2 = performance.now();
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    return { app: t1 - t0, layout: t2 - t0, frame: performance.now() - t0 };
  };
};
