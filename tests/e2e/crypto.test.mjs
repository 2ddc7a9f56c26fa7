// The page's encryption and case library: the shared vectors, containers crossing between the
// page, the native build and the independent Python implementation, bad input, and the case
// library in IndexedDB.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage, callExport } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const data = path.join(root, 'tests', 'model', 'data');
// The native tool and the page under test; the environment may point at other builds.
const cli = process.env.RW_CLI || path.join(root, 'build', 'native', 'bin', 'rootweaver-cli');
const webRoot = process.env.RW_WEB_ROOT || undefined;
const python = path.join(root, 'tools', 'interop', 'rootweaver_crypto.py');

const vectors = JSON.parse(fs.readFileSync(path.join(data, 'crypto_vectors.json'), 'utf8'));
const KNOWN_PASSWORD = vectors.container.password;
const knownGno = fs.readFileSync(path.join(data, vectors.container.plain));
const knownSealed = fs.readFileSync(path.join(data, vectors.container.sealed));
const PASSWORD = 'Pa\u00df-w\u00f6rd \u2713 2025';
const WRONG = 'Wrong password or damaged file';

let browser;
let page;
let errors;
let tmp;
before(async () => {
  browser = await startBrowser({ serve: { root: webRoot } });
  ({ page, errors } = await openPage(browser));
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-crypto-'));
  fs.writeFileSync(path.join(tmp, 'password'), PASSWORD + '\n');
});
after(async () => {
  await browser.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

const hex = (text) => Array.from(Buffer.from(text, 'hex'));
const fromBytes = (value) => Buffer.from(value);

const inPage = callExport;

const encryptInPage = (bytes, password, target = page) =>
  inPage(target, 'rw_encrypt_bytes', [{ bytes: Array.from(bytes) }, password]);
const decryptInPage = (bytes, password, target = page) =>
  inPage(target, 'rw_decrypt_bytes', [{ bytes: Array.from(bytes) }, password]);

const nativeXml = (file, extra = []) => {
  const out = path.join(tmp, `out-${path.basename(file)}-${Math.random().toString(36).slice(2)}.xml`);
  execFileSync(cli, ['convert', file, out, ...extra], { stdio: ['ignore', 'ignore', 'pipe'] });
  return fs.readFileSync(out, 'utf8');
};

test('the page\'s crypto service gives the published PBKDF2 and AES-GCM vectors', async () => {
  for (const v of vectors.pbkdf2) {
    const key = await inPage(page, 'rw_crypto_pbkdf2', [v.password, { bytes: hex(v.salt) }, v.iterations, v.key.length / 2]);
    assert.equal(key.ok, true, key.value);
    assert.equal(fromBytes(key.value).toString('hex'), v.key, v.source);
  }
  for (const v of vectors.aesGcm) {
    const args = (encrypt, input) => [encrypt, { bytes: hex(v.key) }, { bytes: hex(v.iv) }, { bytes: input }];
    const sealed = await inPage(page, 'rw_crypto_aes_gcm', args(1, hex(v.plain)));
    assert.equal(fromBytes(sealed.value).toString('hex'), v.sealed, v.source);
    const opened = await inPage(page, 'rw_crypto_aes_gcm', args(0, hex(v.sealed)));
    assert.equal(fromBytes(opened.value).toString('hex'), v.plain, v.source);
    const altered = hex(v.sealed);
    altered[altered.length - 1] ^= 1;
    assert.equal((await inPage(page, 'rw_crypto_aes_gcm', args(0, altered))).ok, false, v.source);
  }
  const uuid = await inPage(page, 'rw_crypto_random_uuid', []);
  assert.match(uuid.value, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
});

test('the independent implementation\'s known container opens in the page', async () => {
  const opened = await decryptInPage(knownSealed, KNOWN_PASSWORD);
  assert.equal(opened.ok, true, opened.value);
  assert.deepEqual(fromBytes(opened.value), knownGno);
});

test('a container written natively opens in the page', async () => {
  const sealed = path.join(tmp, 'native.rootweaver');
  execFileSync(cli, ['convert', path.join(data, 'crypto-known.gno'), sealed, '--password-file', path.join(tmp, 'password')]);
  const opened = await decryptInPage(fs.readFileSync(sealed), PASSWORD);
  assert.equal(opened.ok, true, opened.value);
  const gno = path.join(tmp, 'from-page.gno');
  fs.writeFileSync(gno, fromBytes(opened.value));
  assert.equal(nativeXml(gno), nativeXml(path.join(data, 'crypto-known.gno')));
});

test('a container written in the page opens natively and in Python, fresh every time', async () => {
  const first = await encryptInPage(knownGno, PASSWORD);
  const second = await encryptInPage(knownGno, PASSWORD);
  assert.equal(first.ok, true, first.value);
  assert.equal(first.value.length, 43 + knownGno.length + 16);
  assert.equal(fromBytes(first.value.slice(0, 15)).toString('latin1'), 'ROOTWEAVER-ENC1');
  assert.notDeepEqual(first.value.slice(15, 43), second.value.slice(15, 43), 'salt and IV are drawn afresh');
  const sealed = path.join(tmp, 'page.bin');  // another extension: recognised by its signature
  fs.writeFileSync(sealed, fromBytes(first.value));
  assert.equal(nativeXml(sealed, ['--password-file', path.join(tmp, 'password')]),
    nativeXml(path.join(data, 'crypto-known.gno')));
  const out = path.join(tmp, 'python.gno');
  execFileSync('python3', [python, 'decrypt', '--password-file', path.join(tmp, 'password'), sealed, out]);
  assert.deepEqual(fs.readFileSync(out), knownGno);
});

test('bad input fails in the page with one message and no difference between the causes', async () => {
  const sealed = (await encryptInPage(Buffer.from('<GenoPro/>'), PASSWORD)).value;
  const signature = (length) => {
    const b = Buffer.alloc(length, 0x5a);
    b.write('ROOTWEAVER-ENC1', 0, 'latin1');
    return b;
  };
  const changed = (at) => { const b = sealed.slice(); b[at] ^= 0x80; return b; };
  const cases = [
    { name: '43 bytes', bytes: signature(43), want: 'Not a Rootweaver encrypted file' },
    { name: 'a .gno', bytes: knownGno, want: 'Not a Rootweaver encrypted file' },
    { name: '44 bytes', bytes: signature(44), want: WRONG },
    { name: 'wrong password', bytes: sealed, password: 'pa\u00df-w\u00f6rd \u2713 2025', want: WRONG },
    { name: 'salt changed', bytes: changed(15), want: WRONG },
    { name: 'IV changed', bytes: changed(42), want: WRONG },
    { name: 'ciphertext changed', bytes: changed(43), want: WRONG },
    { name: 'tag changed', bytes: changed(sealed.length - 1), want: WRONG },
    { name: 'truncated', bytes: sealed.slice(0, sealed.length - 1), want: WRONG },
    { name: 'header and half a tag', bytes: sealed.slice(0, 51), want: WRONG },
  ];
  for (const c of cases) {
    const result = await decryptInPage(c.bytes, c.password || PASSWORD);
    assert.equal(result.ok, false, c.name);
    assert.equal(result.value, c.want, c.name);
  }
  assert.equal((await decryptInPage(sealed, PASSWORD)).ok, true);
  assert.deepEqual(errors, []);
});

test('the case library lives in IndexedDB and keeps one library password', async () => {
  const context = await browser.newContext();
  const { page: p } = await openPage(browser, '', context);
  const call = (name, ...args) => inPage(p, name, args);
  const records = () => p.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('rootweaver-library');
    open.onsuccess = () => {
      const db = open.result;
      const store = db.transaction('cases', 'readonly').objectStore('cases');
      const all = store.getAll();
      all.onsuccess = () => {
        resolve({ version: db.version, stores: Array.from(db.objectStoreNames), keyPath: store.keyPath, records: all.result });
        db.close();
      };
    };
    open.onerror = () => reject(open.error);
  }));

  assert.deepEqual(await call('rw_library_exists'), { ok: true, value: 'false' });
  assert.deepEqual(await call('rw_library_check', 'library one'), { ok: true, value: 'true' });
  assert.deepEqual(await call('rw_library_exists'), { ok: true, value: 'true' });
  assert.deepEqual(await call('rw_library_check', 'library two'), { ok: true, value: 'false' });
  assert.deepEqual(await call('rw_library_list', 'library one'), { ok: true, value: '{"cases":[],"damaged":[]}' });

  const save = (id, name, people, bytes) =>
    call('rw_library_save', 'library one', JSON.stringify({ id, name, people }), { bytes: Array.from(bytes) });
  const a1 = await save('case-a', 'Smith', 3, Buffer.from('PK first'));
  assert.equal(a1.ok, true, a1.value);
  assert.match(JSON.parse(a1.value).savedAt, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  assert.equal((await save('case-b', 'Jones', 7, Buffer.from('PK second'))).ok, true);
  const a2 = await save('case-a', 'Smith family', 4, Buffer.from('PK first, edited'));
  assert.equal(a2.ok, true, a2.value);

  const listed = await call('rw_library_list', 'library one');
  assert.equal(listed.ok, true, listed.value);
  const cases = JSON.parse(listed.value).cases;
  assert.deepEqual(cases.map((c) => [c.id, c.name, c.people]), [['case-a', 'Smith family', 4], ['case-b', 'Jones', 7]]);
  assert.equal(cases[0].savedAt, JSON.parse(a2.value).savedAt);
  assert.deepEqual(Object.keys(cases[0]), ['id', 'name', 'people', 'savedAt']);

  const stored = await records();
  assert.equal(stored.version, 1);
  assert.deepEqual(stored.stores, ['cases']);
  assert.equal(stored.keyPath, 'id');
  assert.deepEqual(stored.records.map((r) => r.id).sort(), ['__check__', 'case-a', 'case-b']);
  const json = JSON.stringify(stored.records);
  assert.ok(!json.includes('Smith') && !json.includes('library one'), 'names and passwords are not stored in the clear');

  const loaded = await call('rw_library_load', 'library one', 'case-a');
  assert.equal(fromBytes(loaded.value).toString(), 'PK first, edited');
  assert.deepEqual(await call('rw_library_load', 'library two', 'case-a'), { ok: false, value: WRONG });
  assert.equal((await call('rw_library_delete', 'case-a')).ok, true);
  assert.deepEqual(await call('rw_library_load', 'library one', 'case-a'), { ok: false, value: 'Case not found' });

  // A record sealed with another password is named among the damaged ones, the others still list,
  // and nothing changes; a password that does not open the library lists nothing.
  const foreign = await encryptInPage(Buffer.from('{"id":"x","name":"X","people":1,"savedAt":"2025-01-01T00:00:00.000Z"}'),
    'another', p);
  await p.evaluate((meta) => new Promise((resolve) => {
    const open = indexedDB.open('rootweaver-library');
    open.onsuccess = () => {
      const tx = open.result.transaction('cases', 'readwrite');
      tx.objectStore('cases').put({ id: 'x', meta: btoa(String.fromCharCode(...meta)) });
      tx.oncomplete = () => { open.result.close(); resolve(); };
    };
  }), foreign.value);
  const before = await records();
  const withDamaged = await call('rw_library_list', 'library one');
  assert.equal(withDamaged.ok, true, withDamaged.value);
  assert.deepEqual(JSON.parse(withDamaged.value), {
    cases: [JSON.parse(listed.value).cases[1]],
    damaged: [{ id: 'x', message: `Case "x" in the library cannot be decrypted: ${WRONG}` }],
  });
  assert.deepEqual(await call('rw_library_list', 'library two'), { ok: false, value: WRONG });
  assert.deepEqual(await records(), before);
  await context.close();
});

test('the key-value store is the page\'s localStorage', async () => {
  const context = await browser.newContext();
  const { page: p } = await openPage(browser, '', context);
  const set = await p.evaluate(() => window.rootweaver.module.ccall('rw_store_set', 'number', ['string', 'string'],
    ['rw-test:key', 'caf\u00e9 \u2713']));
  assert.equal(set, 1);
  assert.equal(await p.evaluate(() => localStorage.getItem('rw-test:key')), 'caf\u00e9 \u2713');
  await p.evaluate(() => localStorage.setItem('rw-test:other', 'from the page'));
  assert.deepEqual(await inPage(p, 'rw_store_get', ['rw-test:other']), { ok: true, value: '1from the page' });
  assert.deepEqual(await inPage(p, 'rw_store_get', ['rw-test:missing']), { ok: true, value: '0' });
  await context.close();
});
