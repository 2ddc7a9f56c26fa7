// The page's .gno container code reads and writes the same containers as the native build.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const fixtures = path.resolve(root, 'tests', 'fixtures', 'genopro');
const cli = path.join(root, 'build', 'native', 'bin', 'rootweaver-cli');

let browser;
let page;
let tmp;
before(async () => {
  browser = await startBrowser();
  ({ page } = await openPage(browser));
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-container-'));
});
after(async () => {
  await browser.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

// Runs one of the page's container exports; resolves to { ok, value }.
const inPage = (fn, arg) => page.evaluate(async ([fn, arg]) => {
  const m = window.rootweaver.module;
  m.results = m.results || {};
  const request = (m.nextRequest = (m.nextRequest || 0) + 1);
  return new Promise((resolve) => {
    m.results[request] = (ok, value) => resolve({ ok, value: ok && typeof value !== 'string' ? Array.from(value) : value });
    if (fn === 'read') {
      const ptr = m._malloc(Math.max(arg.length, 1));
      m.HEAPU8.set(arg, ptr);
      m._rw_read_container(request, ptr, arg.length);
      m._free(ptr);
    } else {
      m.ccall('rw_write_container', null, ['number', 'string'], [request, arg]);
    }
  });
}, [fn, arg]);

const nativeXml = (file) => {
  const out = path.join(tmp, path.basename(file) + '.xml');
  execFileSync(cli, ['convert', file, out]);
  return fs.readFileSync(out, 'utf8');
};

for (const name of ['arpad.gno', 'premysl.gno']) {
  test(`${name}: the page reads the same XML text as unzip and the native build`, async () => {
    const file = path.join(fixtures, name);
    const result = await inPage('read', Array.from(fs.readFileSync(file)));
    assert.equal(result.ok, true, result.value);
    const extracted = execFileSync('unzip', ['-p', file, 'Data.xml']).toString('utf8').replace(/^\uFEFF/, '');
    assert.equal(result.value, extracted, 'the container text as Info-ZIP extracts it');
    // Opened as a document, the page's element tree writes the same XML as the native CLI.
    await page.setInputFiles('#file', file);
    await page.waitForFunction((n) => document.getElementById('docName').value === n, name.replace(/\.gno$/, ''));
    assert.equal(await page.evaluate(() => window.rootweaver.xml()), nativeXml(file));
  });

  test(`${name}: a container written by the page reads back natively`, async () => {
    const xml = nativeXml(path.join(fixtures, name));
    const written = await inPage('write', xml);
    assert.equal(written.ok, true, written.value);
    const file = path.join(tmp, 'page-' + name);
    fs.writeFileSync(file, Buffer.from(written.value));
    execFileSync('unzip', ['-tq', file]);
    assert.equal(nativeXml(file), xml);
  });
}

test('damaged containers fail in the page with the same messages', async () => {
  const good = fs.readFileSync(path.join(fixtures, 'arpad.gno'));
  const cases = [
    { name: 'not a zip', bytes: Array.from(Buffer.from('hello world, this is not a zip file at all')), want: /^Not a \.gno\/zip file$/ },
    { name: 'truncated', bytes: Array.from(good.subarray(0, good.length >> 1)), want: /./ },
  ];
  for (const c of cases) {
    const result = await inPage('read', c.bytes);
    assert.equal(result.ok, false, c.name);
    assert.match(result.value, c.want, c.name);
  }
});
