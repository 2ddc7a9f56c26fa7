// Page benchmark of the program's dialogs.
//
// 1. Opening each dialog: the app's work for the command (from the call to its return, the
//    dialog's markup put into the page included), and to the next frame (style, layout and paint
//    of the dialog), against the cheapest command (`selectNone`) in the same rounds. Each dialog
//    is closed with Escape between rounds; the runs are interleaved.
// 2. The Case Library with 200 saved cases, each under its own salt: from `libraryOpen` (with the
//    password kept from the first opening) to the dialog showing them (the check record's key and
//    one key per case, every description decrypted once, IndexedDB read without the cases'
//    documents, the dialog written with the window of rows in view), the time until the dialog
//    shows the first case read, and the longest task of the page's thread meanwhile; against, in
//    the same page and interleaved, a bare PBKDF2 deriveBits of 600000 iterations, 201 of them
//    asked for together, and 8 together against 8 one after another (does Web Crypto run them
//    side by side?).
// Medians of N rounds (M for the library, each round about 200 key derivations).
//   node tools/bench/dialogs-page.mjs [N=9] [M=5] [--root DIR]
import path from 'node:path';
import { startBrowser, openPage } from '../../tests/e2e/browser.mjs';

const args = process.argv.slice(2);
const rootAt = args.indexOf('--root');
const root = rootAt >= 0 ? path.resolve(args.splice(rootAt, 2)[1]) : undefined;
const rounds = Number(args[0] || 9);
const libraryRounds = Number(args[1] || 5);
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

// 200 cases sealed as the library saves them: each description under its own fresh salt and IV
// (600000 iterations). The cases' documents are container-shaped random bytes of a small .gno's
// size: the listing reads past them and never decrypts them.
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
  const toBase64 = (bytes) => { let s = ''; for (let i = 0; i < bytes.length; i += 32768) s += String.fromCharCode(...bytes.subarray(i, i + 32768)); return btoa(s); };
  const signature = new TextEncoder().encode('ROOTWEAVER-ENC1');
  const material = await crypto.subtle.importKey('raw', new TextEncoder().encode(password), 'PBKDF2', false, ['deriveKey']);
  const seal = async (plain) => {
    const salt = crypto.getRandomValues(new Uint8Array(16));
    const iv = crypto.getRandomValues(new Uint8Array(12));
    const key = await crypto.subtle.deriveKey({ name: 'PBKDF2', hash: 'SHA-256', salt, iterations: 600000 }, material,
      { name: 'AES-GCM', length: 256 }, false, ['encrypt']);
    const sealed = new Uint8Array(await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, key, plain));
    const out = new Uint8Array(43 + sealed.length);
    out.set(signature, 0);
    out.set(salt, 15);
    out.set(iv, 31);
    out.set(sealed, 43);
    return toBase64(out);
  };
  const gno = crypto.getRandomValues(new Uint8Array(20000));
  gno.set(signature, 0);
  const data = toBase64(gno);
  const records = await Promise.all(Array.from({ length: count }, async (_, i) => {
    const id = `case-${String(i).padStart(3, '0')}`;
    const info = { id, name: `Case ${i}`, people: 12, savedAt: new Date(Date.UTC(2025, 0, 1) + i * 60000).toISOString() };
    return { id, meta: await seal(new TextEncoder().encode(JSON.stringify(info))), data };
  }));
  await new Promise((resolve, reject) => {
    const tx = db.transaction('cases', 'readwrite');
    for (const r of records) tx.objectStore('cases').put(r);
    tx.oncomplete = resolve;
    tx.onerror = () => reject(tx.error);
  });
  db.close();
}, [CASES, PASSWORD]);

// The listing: from the command (or the password's OK) to the rows shown, the time until the
// dialog first shows a case read, and the longest task the page's thread ran meanwhile. The first
// opening asks for the password; the others use the password kept since. Against, in the same
// page and interleaved: one bare PBKDF2 deriveBits, and 201 of them asked for together (the
// listing's derivations with nothing else).
const library = await page.evaluate(async ([rounds, count, password]) => {
  const escape = () => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  const modal = document.getElementById('modalRoot');
  const until = (test) => new Promise((resolve) => {
    if (test()) { resolve(performance.now()); return; }
    const watch = new MutationObserver(() => { if (test()) { watch.disconnect(); resolve(performance.now()); } });
    watch.observe(modal, { childList: true, subtree: true, characterData: true });
  });
  // The window of rows in the page and the spacers standing for the others (30 pixels each).
  const listed = () => {
    const rows = modal.querySelectorAll('table.cases tbody tr:not(.pad)').length;
    const spaced = [...modal.querySelectorAll('table.cases tbody tr.pad td')].reduce((sum, td) => sum + parseFloat(td.style.height) / 30, 0);
    return rows > 0 && rows + spaced === count;
  };
  const firstRead = () => /^Reading [1-9]/.test(document.getElementById('caseProgress')?.textContent || '');
  let longest = 0;
  new PerformanceObserver((list) => { for (const e of list.getEntries()) longest = Math.max(longest, e.duration); })
    .observe({ type: 'longtask', buffered: false });
  const open = async (asked) => {
    window.rootweaver.command('libraryOpen');
    if (asked) {
      await until(() => modal.querySelector('input[name="password"]'));
    }
    longest = 0;
    const start = performance.now();
    if (asked) window.rootweaver.ccall('rw_dialog', null, ['string', 'string'], ['ok', JSON.stringify({ password })]);
    const [read, shown] = await Promise.all([until(firstRead), until(listed)]);
    await new Promise((resolve) => setTimeout(resolve, 0));  // the long-task entries of the last task
    escape();
    return { shown: shown - start, firstRead: read - start, longest };
  };
  const material = () => crypto.subtle.importKey('raw', new TextEncoder().encode(password), 'PBKDF2', false, ['deriveBits']);
  const derive = async (key) => crypto.subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt: crypto.getRandomValues(new Uint8Array(16)), iterations: 600000 }, key, 256);
  const pbkdf2 = async (n) => {
    const start = performance.now();
    const key = await material();
    await Promise.all(Array.from({ length: n }, () => derive(key)));
    return performance.now() - start;
  };
  const oneAfterAnother = async (n) => {
    const start = performance.now();
    const key = await material();
    for (let i = 0; i < n; i++) await derive(key);
    return performance.now() - start;
  };
  const times = { first: await open(true), library: [], firstRead: [], longest: [], pbkdf2: [], together: [], eight: [], eightInTurn: [] };
  await pbkdf2(1);  // warm-up
  for (let i = 0; i < rounds; i++) {
    const steps = [
      async () => { const r = await open(false); times.library.push(r.shown); times.firstRead.push(r.firstRead); times.longest.push(r.longest); },
      async () => times.pbkdf2.push(await pbkdf2(1)),
      async () => times.together.push(await pbkdf2(count + 1)),
      async () => times.eight.push(await pbkdf2(8)),
      async () => times.eightInTurn.push(await oneAfterAnother(8)),
    ];
    for (let k = 0; k < steps.length; k++) await steps[(k + i) % steps.length]();
  }
  return times;
}, [libraryRounds, CASES, PASSWORD]);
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
const together = median(library.together);
console.log(`Case Library, ${CASES} cases (the check record and one key per case), medians of ${libraryRounds}:`);
console.log(`  libraryOpen to rows shown, ms: ${fmt(library.library)}; median ${lib.toFixed(0)}`);
console.log(`  to the first case read shown, ms: median ${median(library.firstRead).toFixed(0)}; longest task of the page's thread, ms: median ${median(library.longest).toFixed(0)} (max ${Math.max(...library.longest).toFixed(0)})`);
console.log(`  first opening, password OK to rows shown (the password checked first), ms: ${library.first.shown.toFixed(0)}`);
console.log(`bare PBKDF2 deriveBits 600000, ms: ${fmt(library.pbkdf2)}; median ${key.toFixed(1)}`);
console.log(`${CASES + 1} deriveBits asked for together, ms: ${fmt(library.together)}; median ${together.toFixed(0)} (${(together / (CASES + 1)).toFixed(1)} each)`);
console.log(`8 deriveBits together vs one after another, ms: median ${median(library.eight).toFixed(0)} vs ${median(library.eightInTurn).toFixed(0)}` +
  ` (ratio ${(median(library.eight) / median(library.eightInTurn)).toFixed(2)}; 1.00 means Web Crypto runs them one at a time)`);
console.log(`ratios: listing / bare PBKDF2 ${(lib / key).toFixed(1)}; listing / its ${CASES + 1} bare derivations together ${(lib / together).toFixed(3)}`);
if (errors.length) console.log('page errors:', errors);
