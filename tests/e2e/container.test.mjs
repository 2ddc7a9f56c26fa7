// The page's .gno container code reads and writes the same containers as the native build.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import zlib from 'node:zlib';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage, openFile } from './browser.mjs';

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
    await openFile(page, file, name.replace(/\.gno$/, ''));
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

test('the page inflates no further than the record says, and never past 512 MB', async () => {
  const good = fs.readFileSync(path.join(fixtures, 'arpad.gno'));
  const extracted = execFileSync('unzip', ['-p', path.join(fixtures, 'arpad.gno'), 'Data.xml']).toString('utf8').replace(/^\uFEFF/, '');
  // The directory record's size of Data.xml, replaced.
  const recording = (size) => {
    const bytes = Buffer.from(good);
    const directory = bytes.readUInt32LE(bytes.length - 22 + 16);
    bytes.writeUInt32LE(size, directory + 24);
    return Array.from(bytes);
  };
  const real = Buffer.from(good).readUInt32LE(Buffer.from(good).readUInt32LE(good.length - 22 + 16) + 24);
  const cases = [
    { name: 'the true size', size: real, ok: true },
    { name: 'one byte short', size: real - 1, ok: false, want: 'Damaged .gno file: Data.xml is larger than its record says' },
    { name: 'more than 512 MB', size: 512 * 1024 * 1024 + 1, ok: false, want: 'The document is too large to open (more than 512 MB)' },
    { name: 'no size (ZIP64 marker): read to its end', size: 0xFFFFFFFF, ok: true },
  ];
  for (const c of cases) {
    const result = await inPage('read', recording(c.size));
    assert.equal(result.ok, c.ok, c.name + ': ' + result.value);
    assert.equal(result.value, c.ok ? extracted : c.want, c.name);
  }
});

// A .gno holding one Data.xml entry of these DEFLATE bytes whose directory record gives no size
// (0xFFFFFFFF, as when ZIP64 keeps it elsewhere).
const unsizedContainer = (packed) => {
  const name = Buffer.from('Data.xml');
  const fields = (b, at) => {  // version, flags, method, time, date, CRC, sizes, name and extra lengths
    b.writeUInt16LE(20, at); b.writeUInt16LE(0, at + 2); b.writeUInt16LE(8, at + 4);
    b.writeUInt32LE(0, at + 6); b.writeUInt32LE(0, at + 10);
    b.writeUInt32LE(packed.length, at + 14); b.writeUInt32LE(0xFFFFFFFF, at + 18);
    b.writeUInt16LE(name.length, at + 22); b.writeUInt16LE(0, at + 24);
  };
  const local = Buffer.alloc(30); local.writeUInt32LE(0x04034B50, 0); fields(local, 4);
  const central = Buffer.alloc(46); central.writeUInt32LE(0x02014B50, 0); central.writeUInt16LE(20, 4); fields(central, 6);
  const directoryAt = local.length + name.length + packed.length;
  const end = Buffer.alloc(22); end.writeUInt32LE(0x06054B50, 0); end.writeUInt16LE(1, 8); end.writeUInt16LE(1, 10);
  end.writeUInt32LE(central.length + name.length, 12); end.writeUInt32LE(directoryAt, 16);
  return Buffer.concat([local, name, packed, central, name, end]);
};

test('an entry without a size expands no further than the native build lets it', async () => {
  // 65 MiB of zeros pack into about 64 KB: more than 64 MiB, at a thousand times its size.
  const bomb = unsizedContainer(zlib.deflateRawSync(Buffer.alloc(65 << 20), { level: 9 }));
  const result = await inPage('read', Array.from(bomb));
  assert.equal(result.ok, false);
  assert.equal(result.value, 'Damaged .gno file: Data.xml expands more than 100 times its compressed size');
  const file = path.join(tmp, 'unsized-bomb.gno');
  fs.writeFileSync(file, bomb);
  assert.throws(() => execFileSync(cli, ['info', file], { stdio: 'pipe' }),
    (error) => error.stderr.toString().includes(result.value));
});
