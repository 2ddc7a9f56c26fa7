// Page benchmark: one encryption of a 1 MB document through the app's code (rw_encrypt_bytes:
// key derivation, AES-GCM and the copies in and out of the app's memory) against the browser's
// own Web Crypto in the same page: a bare PBKDF2 deriveBits of 600000 iterations, and a bare
// AES-GCM encryption of the same 1 MB. The app encrypting a 1-byte document shows what the app
// adds around the key derivation. Medians of N rounds, the four runs interleaved in turn.
//   node tools/bench/crypto-page.mjs [rounds] [--root DIR]
import path from 'node:path';
import { startBrowser, openPage } from '../../tests/e2e/browser.mjs';

const args = process.argv.slice(2);
const rootAt = args.indexOf('--root');
const root = rootAt >= 0 ? path.resolve(args.splice(rootAt, 2)[1]) : undefined;
const rounds = Number(args[0] || 9);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

// Service workers blocked: the offline copy's installation would run during the first rounds.
const browser = await startBrowser({ serve: { root }, context: { serviceWorkers: 'block' } });
const { page } = await openPage(browser);
const times = await page.evaluate(async (rounds) => {
  const m = window.rootweaver.module;
  const password = 'correct horse battery staple';
  const size = 1 << 20;
  const plain = m._malloc(size);
  for (let at = 0; at < size; at += 65536) crypto.getRandomValues(m.HEAPU8.subarray(plain + at, plain + at + 65536));
  m.results = m.results || {};
  const app = (length) => () => new Promise((resolve, reject) => {
    const request = (m.nextRequest = (m.nextRequest || 0) + 1);
    m.results[request] = (ok, value) => (ok && value.length === length + 59 ? resolve() : reject(new Error(String(value))));
    m.ccall('rw_encrypt_bytes', null, ['number', 'number', 'number', 'string'], [request, plain, length, password]);
  });
  const pbkdf2 = async () => {
    const key = await crypto.subtle.importKey('raw', new TextEncoder().encode(password), 'PBKDF2', false, ['deriveBits']);
    const salt = crypto.getRandomValues(new Uint8Array(16));
    await crypto.subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt, iterations: 600000 }, key, 256);
  };
  const aesGcm = async () => {
    const key = await crypto.subtle.importKey('raw', crypto.getRandomValues(new Uint8Array(32)), 'AES-GCM', false, ['encrypt']);
    const iv = crypto.getRandomValues(new Uint8Array(12));
    await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, key, m.HEAPU8.subarray(plain, plain + size));
  };
  const runs = [['app1MB', app(size)], ['app1B', app(1)], ['pbkdf2', pbkdf2], ['aesGcm1MB', aesGcm]];
  const times = Object.fromEntries(runs.map(([name]) => [name, []]));
  for (const [, run] of runs) await run();  // warm-up
  for (let i = 0; i < rounds; i++) {
    for (let k = 0; k < runs.length; k++) {
      const [name, run] = runs[(k + i) % runs.length];
      const start = performance.now();
      await run();
      times[name].push(performance.now() - start);
    }
  }
  m._free(plain);
  return times;
}, rounds);
await browser.close();

const med = Object.fromEntries(Object.entries(times).map(([name, xs]) => [name, median(xs)]));
const show = (name, label) => console.log(`${label}, ms: ${times[name].map((t) => t.toFixed(1)).join(', ')}; median ${med[name].toFixed(1)}`);
show('app1MB', 'app encrypts 1 MB');
show('app1B', 'app encrypts 1 byte');
show('pbkdf2', 'bare PBKDF2 deriveBits 600000');
show('aesGcm1MB', 'bare AES-GCM encrypt of 1 MB');
console.log(`ratio app 1 MB / bare PBKDF2: ${(med.app1MB / med.pbkdf2).toFixed(3)}`);
console.log(`ratio app 1 MB / (bare PBKDF2 + bare AES-GCM 1 MB): ${(med.app1MB / (med.pbkdf2 + med.aesGcm1MB)).toFixed(3)}`);
console.log(`ratio app 1 byte / bare PBKDF2: ${(med.app1B / med.pbkdf2).toFixed(3)}`);
