// Page benchmark of the PNG export of a large tree (IvarKingOfDublin.ged, 1,288 people, imported
// and arranged) in headless Chromium at 1280 x 820, each run from the command to the moment the
// app hands the PNG to the download:
//   - the whole export, and the command's own return (the picture made, in tiles, and handed to
//     the image service), every tile read as an image and drawn, and the canvas encoded,
//   - the longest task on the page's main thread meanwhile (long tasks, over 50 ms, as the
//     browser reports them; 0 when every task was shorter),
//   - the same for the SVG export as a baseline measured in the same run (picture only).
//   node tools/bench/export-page.mjs [runs]
// RW_WEB_ROOT names another build of the page to measure; RW_BASELINE_ROOT a build to measure
// against in the same run (page_builds.mjs: the two export in turn), with the ratio of the
// medians.
import { startBuilds, openBuild, alternate, summary } from './page_builds.mjs';
import { importIvar, median } from './page_helpers.mjs';

const runs = Number(process.argv[2] || 11);

const { browser, builds, close } = await startBuilds();
const pages = [];
for (const build of builds) {
  const { page, errors } = await openBuild(browser, build);
  await importIvar(page);  // and the warm-up runs are over
  pages.push({ page, errors, people: await page.textContent('#status') });
}

// In the page: one export, timed from the command to the download the app starts (which is
// caught, not saved), with the long tasks seen meanwhile and the image service's marks.
const exportOnce = (page, command) => page.evaluate(async (command) => {
  const host = window.rootweaver.module.host;
  const longTasks = [];
  const observer = new PerformanceObserver((list) => { for (const e of list.getEntries()) longTasks.push(e.duration); });
  observer.observe({ type: 'longtask' });
  performance.clearMarks();
  const original = host.download;
  const t0 = performance.now();
  const done = new Promise((resolve) => {
    host.download = (name, bytes) => {
      const header = new DataView(bytes.buffer, bytes.byteOffset, Math.min(bytes.length, 24));
      const pixels = bytes.length >= 24 && bytes[1] === 0x50 ? `${header.getUint32(16)} x ${header.getUint32(20)} pixels, ` : '';
      resolve({ name, size: bytes.length, pixels, at: performance.now() });
    };
  });
  window.rootweaver.command(command);
  const returned = performance.now() - t0;
  const file = await done;
  host.download = original;
  // Long tasks are reported a moment after they end.
  await new Promise((resolve) => setTimeout(resolve, 100));
  observer.disconnect();
  const mark = (name) => { const m = performance.getEntriesByName(name)[0]; return m ? m.startTime - t0 : null; };
  return { total: file.at - t0, returned, size: file.size, name: file.name, pixels: file.pixels, longest: longTasks.length ? Math.max(...longTasks) : 0,
           drawn: mark('rootweaver-png-drawn'), encoded: mark('rootweaver-png-encoded') };
}, command);

const exports = await alternate(builds, runs, 1, async (build, b) => ({
  svg: await exportOnce(pages[b].page, 'exportSvg'),
  png: await exportOnce(pages[b].page, 'exportPng'),
}));
await close();

const fmt = (list, key) => {
  const xs = list.map((t) => t[key]).filter((x) => x !== null && x !== undefined);
  return xs.length ? summary(xs) : 'not marked in this build';
};
builds.forEach((build, b) => {
  const png = exports[b].map((e) => e.png);
  const svg = exports[b].map((e) => e.svg);
  console.log(`${build.name}: ${pages[b].people}`);
  console.log(`  PNG export (n=${png.length}): ${png[0].name}, ${png[0].pixels}${(png[0].size / 1048576).toFixed(2)} MiB`);
  console.log(`    command to download:        ${fmt(png, 'total')}`);
  console.log(`    command returned:           ${fmt(png, 'returned')}`);
  console.log(`    drawn onto the canvas:      ${fmt(png, 'drawn')}`);
  console.log(`    encoded as PNG:             ${fmt(png, 'encoded')}`);
  console.log(`    longest main-thread task:   ${fmt(png, 'longest')}`);
  console.log(`  SVG export, the run's baseline (n=${svg.length}): ${(svg[0].size / 1048576).toFixed(2)} MiB`);
  console.log(`    command to download:        ${fmt(svg, 'total')}`);
  console.log(`    longest main-thread task:   ${fmt(svg, 'longest')}`);
  console.log(`  PNG / SVG export time: ${(median(png.map((t) => t.total)) / median(svg.map((t) => t.total))).toFixed(1)}`);
  if (pages[b].errors.length) console.log('  page errors:', pages[b].errors);
});
if (builds.length === 2) {
  const ratio = (key) => (median(exports[0].map((e) => e.png[key])) / median(exports[1].map((e) => e.png[key]))).toFixed(2);
  console.log(`PNG against the baseline build: command to download ${ratio('total')}x, longest task ${ratio('longest')}x`);
}
