// Page benchmark of the program's dialogs.
//
// 1. Opening each dialog: the app's work for the command (from the call to its return, the
//    dialog's markup put into the page included), and to the next frame (style, layout and paint
//    of the dialog), against the cheapest command (`selectNone`) in the same rounds. Each dialog
//    is closed with Escape between rounds; the runs are interleaved.
// 2. The Case Library with 200 saved cases: from the library password's OK to the dialog showing
//    them (the check record's key derived once, every description decrypted once, IndexedDB read
//    without the cases' documents, the dialog written with the window of rows in view), against a
//    bare PBKDF2 deriveBits of 600000 iterations in the same page, interleaved.
// Medians of N rounds.
//   node tools/bench/dialogs-page.mjs [rounds] [--root DIR]
import path from 'node:path';
import { startBrowser, openPage } from '../../tests/e2e/browser.mjs';

const args = process.argv.slice(2);
const rootAt = args.indexOf('--root');
const root = rootAt >= 0 ? path.resolve(args.splice(rootAt, 2)[1]) : undefined;
const rounds = Number(args[0] || 9);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const CASES = 200;
const PASSWORD = 'library password';

const browser = await startBrowser({ serve: { root }, context: { serviceWorkers: 'block', viewport: { width: 1280, height: 820 } } });
const { page, errors } = await openPage(browser);
// Some people on the map, so the Tag Editor and the drawing behind the dialogs are not empty.
await page.evaluate(() => { for (const id of ['male', 'spouse', 'son', 'daughter']) window.rootweaver.command(id); });

const commands = ['selectNone', 'about', 'wizard', 'pageLayout', 'alphabets', 'phrases', 'translate', 'tagEditor', 'backup'];
const opening = await page.evaluate(async ([commands, rounds]) => {
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const escape = () => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  const times = Object.fromEntries(commands.map((c) => [c, { app: [], frame: [] }]));
  for (const c of commands) { window.rootweaver.command(c); await frame(); escape(); await frame(); }  // warm-up
  for (let i = 0; i < rounds; i++) {
    for (let k = 0; k < commands.length; k++) {
      const c = commands[(k + i) % commands.length];
      const start = performance.now();
      window.rootweaver.command(c);
      const returned = performance.now();
      await new Promise((resolve) => requestAnimationFrame(resolve));
      times[c].app.push(returned - start);
      times[c].frame.push(performance.now() - start);
      if (c !== 'selectNone' && !document.querySelector('#modalRoot .modal')) throw new Error(`${c} opened no dialog`);
      escape();
      await frame();
    }
  }
  return times;
}, [commands, rounds]);

// 200 cases sealed as the library saves them: under the check record's salt, one fresh IV each.
await page.evaluate(async ([count, password]) => {
  const m = window.rootweaver.module;
  m.results = m.results || {};
  const call = (name, ...rest) => new Promise((resolve) => {
    const request = (m.nextRequest = (m.nextRequest || 0) + 1);
    m.results[request] = (ok, value) => resolve({ ok, value });
    m.ccall(name, null, ['number', ...rest.map(() => 'string')], [request, ...rest]);
  });
  if ((await call('rw_library_check', password)).value !== 'true') throw new Error('library not created');
  const db = await new Promise((resolve, reject) => {
    const open = indexedDB.open('rootweaver-library');
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
  const get = (id) => new Promise((resolve) => { const r = db.transaction('cases').objectStore('cases').get(id); r.onsuccess = () => resolve(r.result); });
  const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const toBase64 = (bytes) => { let s = ''; for (let i = 0; i < bytes.length; i += 32768) s += String.fromCharCode(...bytes.subarray(i, i + 32768)); return btoa(s); };
  const salt = fromBase64((await get('__check__')).meta).subarray(15, 31);
  const material = await crypto.subtle.importKey('raw', new TextEncoder().encode(password), 'PBKDF2', false, ['deriveKey']);
  const key = await crypto.subtle.deriveKey({ name: 'PBKDF2', hash: 'SHA-256', salt, iterations: 600000 }, material,
    { name: 'AES-GCM', length: 256 }, false, ['encrypt']);
  const seal = async (plain) => {
    const iv = crypto.getRandomValues(new Uint8Array(12));
    const sealed = new Uint8Array(await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, key, plain));
    const out = new Uint8Array(43 + sealed.length);
    out.set(new TextEncoder().encode('ROOTWEAVER-ENC1'), 0);
    out.set(salt, 15);
    out.set(iv, 31);
    out.set(sealed, 43);
    return toBase64(out);
  };
  const gno = crypto.getRandomValues(new Uint8Array(20000));  // a small document's .gno
  const records = [];
  for (let i = 0; i < count; i++) {
    const id = `case-${String(i).padStart(3, '0')}`;
    const info = { id, name: `Case ${i}`, people: 12, savedAt: new Date(Date.UTC(2025, 0, 1) + i * 60000).toISOString() };
    records.push({ id, meta: await seal(new TextEncoder().encode(JSON.stringify(info))), data: await seal(gno) });
  }
  await new Promise((resolve, reject) => {
    const tx = db.transaction('cases', 'readwrite');
    for (const r of records) tx.objectStore('cases').put(r);
    tx.oncomplete = resolve;
    tx.onerror = () => reject(tx.error);
  });
  db.close();
}, [CASES, PASSWORD]);

const library = await page.evaluate(async ([rounds, count, password]) => {
  const escape = () => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  const listed = () => new Promise((resolve) => {
    const modal = document.getElementById('modalRoot');
    // The window of rows in the page and the spacers standing for the others (30 pixels each).
    const done = () => {
      const rows = modal.querySelectorAll('table.cases tbody tr:not(.pad)').length;
      const spaced = [...modal.querySelectorAll('table.cases tbody tr.pad td')].reduce((sum, td) => sum + parseFloat(td.style.height) / 30, 0);
      return rows > 0 && rows + spaced === count;
    };
    if (done()) { resolve(); return; }
    const watch = new MutationObserver(() => { if (done()) { watch.disconnect(); resolve(); } });
    watch.observe(modal, { childList: true, subtree: true });
  });
  const asked = () => new Promise((resolve) => {
    const check = () => (document.querySelector('#modalRoot input[name="password"]') ? resolve() : setTimeout(check, 5));
    check();
  });
  const open = async () => {
    window.rootweaver.command('libraryOpen');
    await asked();
    const start = performance.now();
    window.rootweaver.ccall('rw_dialog', null, ['string', 'string'], ['ok', JSON.stringify({ password })]);
    await listed();
    const shown = performance.now() - start;
    escape();
    return shown;
  };
  const pbkdf2 = async () => {
    const start = performance.now();
    const material = await crypto.subtle.importKey('raw', new TextEncoder().encode(password), 'PBKDF2', false, ['deriveBits']);
    await crypto.subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt: crypto.getRandomValues(new Uint8Array(16)), iterations: 600000 }, material, 256);
    return performance.now() - start;
  };
  const times = { library: [], pbkdf2: [] };
  await open();
  await pbkdf2();  // warm-up
  for (let i = 0; i < rounds; i++) {
    if (i % 2) { times.pbkdf2.push(await pbkdf2()); times.library.push(await open()); }
    else { times.library.push(await open()); times.pbkdf2.push(await pbkdf2()); }
  }
  return times;
}, [rounds, CASES, PASSWORD]);
await browser.close();

const fmt = (xs) => xs.map((t) => t.toFixed(1)).join(', ');
const base = median(opening.selectNone.app);
console.log(`opening a dialog, ms (app work | to the next frame), medians of ${rounds}:`);
for (const c of commands) {
  const app = median(opening[c].app);
  console.log(`  ${c.padEnd(11)} ${app.toFixed(2).padStart(6)} | ${median(opening[c].frame).toFixed(2).padStart(6)}` +
    (c === 'selectNone' ? '   (baseline)' : `   app work ${(app / base).toFixed(1)}x the baseline`));
}
const lib = median(library.library);
const key = median(library.pbkdf2);
console.log(`Case Library, ${CASES} cases, password OK to rows shown, ms: ${fmt(library.library)}; median ${lib.toFixed(1)}`);
console.log(`bare PBKDF2 deriveBits 600000, ms: ${fmt(library.pbkdf2)}; median ${key.toFixed(1)}`);
console.log(`ratio library / bare PBKDF2: ${(lib / key).toFixed(2)}; the listing beyond its one key: ${(lib - key).toFixed(1)} ms`);
if (errors.length) console.log('page errors:', errors);
