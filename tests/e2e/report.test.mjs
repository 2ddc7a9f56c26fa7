// The HTML report in a browser: reports written by rootweaver-cli (a real GenoPro document with a
// legend, and a document whose names, notes, ids and map name hold markup, with an embedded photo)
// open in headless Chromium from a file with only their own content-security policy. They show no
// console error, request nothing but themselves, run no script and open no dialog; their style
// applies and their photo shows; and the policy is in force: an image from elsewhere and an inline
// script added afterwards are refused.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launchChromium, openFile } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const cli = process.env.ROOTWEAVER_CLI || path.join(root, 'build', 'native', 'bin', 'rootweaver-cli');
const run = (...args) => execFileSync(cli, args, { stdio: ['ignore', 'pipe', 'pipe'] }).toString();
const peopleOf = (file) => Number(/^people: (\d+)$/m.exec(run('info', file))[1]);

const HOSTILE = `<GenoPro><GenoMaps><GenoMap Name="&lt;script&gt;alert('map')&lt;/script&gt;"/></GenoMaps>
<Individuals>
<Individual ID="ind1"><Name><Display>&lt;script&gt;alert(1)&lt;/script&gt;</Display></Name><Gender>F</Gender>
<Comment>&lt;img src=x onerror=alert(2)&gt;
second line</Comment><Pictures Primary="pic1">pic1</Pictures><Position>0,0</Position></Individual>
<Individual ID="ind2"><Name><Display>&lt;a href="http://127.0.0.1:9/"&gt;Bob&lt;/a&gt;</Display></Name><Gender>M</Gender>
<Position>80,0</Position></Individual>
</Individuals>
<Families><Family ID="fam1"><Relation>Marriage</Relation><Position>40,-60</Position></Family></Families>
<PedigreeLinks><PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind1"/>
<PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind2"/>
<PedigreeLink PedigreeLink="Biological" Family="fam1" Individual="&quot;&gt;&lt;img src=x onerror=alert(3)&gt;"/></PedigreeLinks>
<EmotionalRelationships><EmotionalRelationship EmotionalLink="Hostile" Entity1="ind1" Entity2="javascript:alert(4)"/>
</EmotionalRelationships>
<Pictures><Picture ID="pic1"><Path>C:\\Photos\\ann.png</Path></Picture></Pictures></GenoPro>`;

let tmp;
let browser;
const reports = [];

before(async () => {
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-report-'));
  const photos = path.join(tmp, 'photos');
  fs.mkdirSync(photos);
  fs.copyFileSync(path.join(root, 'tests', 'platform', 'data', 'photo.png'), path.join(photos, 'Ann.png'));

  const arpad = path.join(root, 'tests', 'fixtures', 'genopro', 'arpad.gno');
  const withLegend = path.join(tmp, 'arpad.gno');
  run('run', arpad, withLegend, 'legend:common', 'legend:emotional');
  run('convert', withLegend, path.join(tmp, 'arpad.html'));
  reports.push({ name: 'arpad with legends', file: path.join(tmp, 'arpad.html'), people: peopleOf(arpad) });

  const hostile = path.join(tmp, 'hostile.xml');
  fs.writeFileSync(hostile, HOSTILE);
  run('convert', hostile, path.join(tmp, 'hostile.html'), '--photos', photos);
  reports.push({ name: 'markup everywhere', file: path.join(tmp, 'hostile.html'), people: 2, photo: true });

  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

// Opens a report in a fresh context and records what the page does.
async function openReport(file) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const seen = { errors: [], requests: [], finished: [], failed: [], dialogs: 0 };
  page.on('console', (message) => { if (message.type() === 'error') seen.errors.push(message.text()); });
  page.on('pageerror', (error) => seen.errors.push(String(error)));
  page.on('request', (request) => seen.requests.push(request.url()));
  page.on('requestfinished', (request) => seen.finished.push(request.url()));
  page.on('requestfailed', (request) => seen.failed.push(`${request.url()} ${request.failure()?.errorText}`));
  page.on('dialog', (dialog) => { seen.dialogs += 1; dialog.dismiss(); });
  const url = pathToFileURL(file).href;
  await page.goto(url, { waitUntil: 'load' });
  return { context, page, seen, url };
}

for (const index of [0, 1]) {
  test(`a report opens with its policy and loads nothing (${index})`, async () => {
    const report = reports[index];
    const { context, page, seen, url } = await openReport(report.file);
    try {
      const facts = await page.evaluate(() => {
        const all = [...document.querySelectorAll('*')];
        const firstTable = document.querySelector('table');
        return {
          scripts: document.scripts.length,
          handlers: all.flatMap((e) => [...e.attributes].filter((a) => a.name.startsWith('on')).map((a) => a.name)),
          outsideLinks: [...document.querySelectorAll('a')].map((a) => a.getAttribute('href')).filter((h) => !h.startsWith('#')),
          images: [...document.querySelectorAll('image')].map((i) => i.getAttribute('href') || i.getAttribute('xlink:href')),
          imageWidths: [...document.querySelectorAll('image')].map((i) => i.getBBox().width),
          maps: [...document.querySelectorAll('section.map svg')].map((s) => s.getBoundingClientRect().width),
          peopleRows: firstTable ? firstTable.tBodies[0].rows.length : -1,
          maxWidth: getComputedStyle(document.body).maxWidth,
          policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content,
          title: document.title,
        };
      });
      assert.deepEqual(seen.errors, [], `${report.name}: console errors`);
      assert.deepEqual(seen.requests, [url], `${report.name}: requests besides the report itself`);
      assert.equal(seen.dialogs, 0, `${report.name}: a script ran`);
      assert.equal(facts.scripts, 0);
      assert.deepEqual(facts.handlers, []);
      assert.deepEqual(facts.outsideLinks, []);
      assert.equal(facts.policy, "default-src 'none'; img-src data:; style-src 'unsafe-inline'");
      assert.equal(facts.maxWidth, '1200px', 'the inline style sheet applies');
      assert.equal(facts.peopleRows, report.people);
      assert.ok(facts.maps.length >= 1 && facts.maps.every((w) => w > 100), `maps drawn: ${facts.maps}`);
      for (const href of facts.images) assert.ok(href.startsWith('data:image/'), href.slice(0, 40));
      if (report.photo) {
        assert.equal(facts.images.length, 1, 'the photo is embedded');
        assert.ok(facts.imageWidths[0] > 0, 'and shown');
      }
    } finally {
      await context.close();
    }
  });
}

test('the policy refuses images from elsewhere and inline scripts added later', async () => {
  const { context, page, seen, url } = await openReport(reports[1].file);
  try {
    const titleBefore = await page.title();
    await page.evaluate(() => new Promise((resolve) => {
      let refused = 0;
      document.addEventListener('securitypolicyviolation', () => { if (++refused === 2) resolve(); });
      const image = document.createElement('img');
      image.src = 'http://127.0.0.1:9/probe.png';
      document.body.append(image);
      const script = document.createElement('script');
      script.textContent = "document.title = 'ran'";
      document.body.append(script);
      setTimeout(resolve, 2000);
    }));
    assert.equal(await page.title(), titleBefore, 'the inline script did not run');
    // Chromium reports the attempt; the policy stops it before the network.
    assert.deepEqual(seen.finished, [url], 'nothing but the report was loaded');
    assert.equal(seen.failed.length, 1, seen.failed.join('\n'));
    assert.match(seen.failed[0], /^http:\/\/127\.0\.0\.1:9\/probe\.png (csp|net::ERR_BLOCKED_BY_CSP)$/);
    assert.equal(seen.errors.filter((e) => e.includes('Content Security Policy')).length, 2, seen.errors.join('\n'));
  } finally {
    await context.close();
  }
});

// The same flows in the editor's page: a legend of the opened document is drawn and selected, and
// the report is downloaded as "{name} - report.html" with its message; the downloaded page is the
// report of what the editor shows (time-stamped by the browser's locale), with the legend left out.
test('in the editor, a legend is drawn and the report is downloaded', async () => {
  const { startBrowser, openPage } = await import('./browser.mjs');
  const served = await startBrowser();
  try {
    const context = await served.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 820 } });
    const { page, errors } = await openPage(served, '', context);
    const arpad = path.join(root, 'tests', 'fixtures', 'genopro', 'arpad.gno');
    await openFile(page, arpad, 'arpad');
    const people = peopleOf(arpad);

    await page.evaluate(() => window.rootweaver.command('legend:common'));
    await page.evaluate(() => window.rootweaver.command('fit'));
    const drawn = await page.evaluate(() => ({
      selected: document.querySelectorAll('#world .obj.sel').length,
      frames: [...document.querySelectorAll('#world text')].filter((t) => t.textContent.startsWith('Genogram Symbols')).length,
    }));
    assert.equal(drawn.frames, 1, 'the frame is drawn');
    assert.ok(drawn.selected >= 14, `the samples are selected (${drawn.selected})`);
    const xml = await page.evaluate(() => window.rootweaver.xml());
    assert.equal((xml.match(/IsLabel="Y"/g) || []).length, 14, 'a couple and eleven samples with their parents');

    const downloaded = page.waitForEvent('download');
    await page.evaluate(() => window.rootweaver.command('report'));
    const download = await downloaded;
    assert.equal(download.suggestedFilename(), 'arpad - report.html');
    const saved = path.join(tmp, 'page-report.html');
    await download.saveAs(saved);
    await page.waitForFunction(() => document.getElementById('toast').textContent.startsWith('Report saved.'));
    assert.equal(await page.textContent('#toast'), 'Report saved. It contains personal information: keep it private.');
    const html = fs.readFileSync(saved, 'utf8');
    assert.equal(html.split('\n').length, 16);
    assert.match(html, /<title>arpad<\/title>/);
    assert.match(html, new RegExp(`>${people} people · \\d+ families · generated [^<]*\\d[^<]* by Rootweaver\\. `));
    assert.equal((html.match(/<tr id="/g) || []).length, people, 'one row per person, no sample');
    assert.match(html, /Genogram Symbols/, 'the legend is in the drawing');
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await served.close();
  }
});
