// Page benchmark: one encryption of a 1 MB document through the app's code (rw_encrypt_bytes:
// key derivation, AES-GCM and the copies in and out of the app's memory) against a bare
// crypto.subtle PBKDF2 deriveBits of 600000 iterations in the same page, alternating, medians of
// N rounds each.
//   node tools/bench/crypto-page.mjs [rounds] [--root DIR]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser, openPage } from '../../tests/e2e/browser.mjs';

const args = process.argv.slice(2);
const rootAt = args.indexOf('--root');
const root = rootAt >= 0 ? path.resolve(args.splice(rootAt, 2)[1]) : undefined;
const rounds = Number(args[0] || 9);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

const browser = await startBrowser({ serve: { root } });
const { page } = await openPage(browser);
const result = await page.evaluate(async (rounds) => {
  const m = window.rootweaver.module;
  const password = 'correct horse battery staple';
  const size = 1 << 20;
  const plain = m._malloc(size);
  for (let at = 0; at < size; at += 65536) crypto.getRandomValues(m.HEAPU8.subarray(plain + at, plain + at + 65536));
  m.results = m.results || {};
  const ours = () => new Promise((resolve, reject) => {
    const request = (m.nextRequest = (m.nextRequest || 0) + 1);
    m.results[request] = (ok, value) => (ok && value.length === size + 59 ? resolve() : reject(new Error(String(value))));
    m.ccall('rw_encrypt_bytes', null, ['number', 'number', 'number', 'string'], [request, plain, size, password]);
  });
  const bare = async () => {
    const key = await crypto.subtle.importKey('raw', new TextEncoder().encode(password), 'PBKDF2', false, ['deriveBits']);
    const salt = crypto.getRandomValues(new Uint8Array(16));
    await crypto.subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt, iterations: 600000 }, key, 256);
  };
  const times = { ours: [], bare: [] };
  await ours();  // warm-up
  await bare();
  for (let i = 0; i < rounds; i++) {
    for (const [name, run] of i % 2 ? [['bare', bare], ['ours', ours]] : [['ours', ours], ['bare', bare]]) {
      const start = performance.now();
      await run();
      times[name].push(performance.now() - start);
    }
  }
  m._free(plain);
  return times;
}, rounds);
await browser.close();

const ours = median(result.ours);
const bare = median(result.bare);
console.log(`encrypt 1 MB through the app, ms: ${result.ours.map((t) => t.toFixed(1)).join(', ')}`);
console.log(`bare PBKDF2 deriveBits 600000, ms: ${result.bare.map((t) => t.toFixed(1)).join(', ')}`);
console.log(`median of ${rounds}: app ${ours.toFixed(1)} ms, bare PBKDF2 ${bare.toFixed(1)} ms, ratio ${(ours / bare).toFixed(3)}`);
