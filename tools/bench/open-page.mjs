// Page benchmark of opening a large .gno in headless Chromium at 1280 x 820: from handing the
// file's bytes to the app (as the file picker does) to the first frame that shows the opened
// document, each run in a fresh page, 1.5 s after it is ready. A long open shows itself first
// ("Opening 5MB.gno…") and reads the file after that frame.
//   node tools/bench/open-page.mjs [runs] [megabytes of XML]
// The .gno is made from bench_xml's document of that size (replicated fixtures) with the batch
// tool, unless RW_BENCH_GNO names one. RW_WEB_ROOT names another build of the page to measure.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage } from '../../tests/e2e/browser.mjs';

const runs = Number(process.argv[2] || 7);
const megabytes = Number(process.argv[3] || 5);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const bin = path.join(root, 'build', 'native', 'bin');
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

let gno = process.env.RW_BENCH_GNO;
if (!gno) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-open-page-'));
  const xml = path.join(work, `${megabytes}MB.xml`);
  gno = path.join(work, `${megabytes}MB.gno`);
  execFileSync(path.join(bin, 'bench_xml'), ['--benchmark_filter=^read/1$', '--benchmark_min_time=0.01'],
    { env: { ...process.env, RW_BENCH_XML_OUT: xml, RW_BENCH_XML_MB: String(megabytes) }, stdio: 'ignore' });
  execFileSync(path.join(bin, 'rootweaver-cli'), ['convert', xml, gno], { stdio: 'ignore' });
}
const name = path.basename(gno);
const docName = name.replace(/\.gno$/i, '');
const bytesBase64 = fs.readFileSync(gno).toString('base64');
const info = execFileSync(path.join(bin, 'rootweaver-cli'), ['info', gno], { encoding: 'utf8' }).trim().replace(/\n/g, ', ');

const browser = await startBrowser({
  context: { viewport: { width: 1280, height: 820 }, serviceWorkers: 'block' },
  serve: process.env.RW_WEB_ROOT ? { root: process.env.RW_WEB_ROOT } : {},
});
const times = [];
for (let i = 0; i < runs; i++) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 820 }, serviceWorkers: 'block' });
  const { page } = await openPage(browser, '', context);
  await page.waitForTimeout(1500);
  times.push(await page.evaluate(async ([base64, fileName, shown]) => {
    const rw = window.rootweaver;
    // The time the page spends taking in the app's markup (parsing it into elements) and how much.
    const host = rw.module.host;
    let markupTime = 0, markupBytes = 0;
    for (const method of ['setHtml', 'patchHtml']) {
      const original = host[method].bind(host);
      host[method] = (...args) => {
        const t = performance.now();
        original(...args);
        markupTime += performance.now() - t;
        markupBytes += String(args[args.length - 1] || '').length;
      };
    }
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const ptr = rw.module._malloc(bytes.length);
    rw.module.HEAPU8.set(bytes, ptr);
    const t0 = performance.now();
    rw.ccall('rw_file', null, ['string', 'number', 'number', 'string', 'number', 'number'], ['file', 0, 1, fileName, ptr, bytes.length]);
    const returned = performance.now() - t0;
    rw.module._free(ptr);
    // The first frame whose animation callback finds the opened document in place paints it.
    await new Promise((resolve) => {
      const look = () => (document.getElementById('docName').value === shown ? setTimeout(resolve, 0) : requestAnimationFrame(look));
      requestAnimationFrame(look);
    });
    return { returned, frame: performance.now() - t0, markupTime, markupMB: markupBytes / 1048576 };
  }, [bytesBase64, name, docName]));
  await context.close();
}
await browser.close();

const fmt = (key) => {
  const xs = times.map((t) => t[key]);
  return `median ${median(xs).toFixed(1)} ms (min ${Math.min(...xs).toFixed(1)}, max ${Math.max(...xs).toFixed(1)})`;
};
console.log(`${name}: ${(fs.statSync(gno).size / 1048576).toFixed(2)} MB file, ${megabytes} MB of XML; ${info}`);
console.log(`open, fresh page 1.5 s after ready (n=${runs})`);
console.log(`  the app's first call returns:        ${fmt('returned')}`);
console.log(`  first frame showing the document:    ${fmt('frame')}`);
console.log(`  of it, the page taking in markup:    ${fmt('markupTime')} for ${median(times.map((t) => t.markupMB)).toFixed(1)} MB`);
