// Shared set-up of the browser tests: Debian's Chromium, headless, driven by playwright-core,
// against the built page served on 127.0.0.1.
import { chromium } from 'playwright-core';
import { serve } from '../../tools/serve.mjs';

export const CHROMIUM = process.env.CHROMIUM_PATH || '/usr/bin/chromium';

// Debian's Chromium, headless, with a fresh profile.
export function launchChromium() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--disable-quic'],
  });
}

// Launches Chromium with a fresh profile and serves the page. `newContext(options)` gives an
// isolated browser context (its own storage), with emulation options such as a coarse pointer.
export async function startBrowser(options = {}) {
  const { server, url } = await serve(options.serve || {});
  const browser = await launchChromium();
  const context = await browser.newContext(options.context || {});
  return {
    url,
    browser,
    context,
    newContext: (contextOptions = {}) => browser.newContext(contextOptions),
    // Stops serving the page at once, open connections included (the page then has only what
    // its service worker keeps).
    stopServer() {
      return new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); });
    },
    async close() {
      await browser.close();
      if (server.listening) server.close();
    },
  };
}

// Opens the page and waits until the app has drawn; collects console errors and page errors.
export async function openPage(browser, query = '', context = browser.context, beforeGoto = null) {
  const page = await context.newPage();
  if (beforeGoto) await beforeGoto(page);
  const errors = [];
  page.on('console', (msg) => { if (msg.type() === 'error') errors.push(msg.text()); });
  page.on('pageerror', (err) => errors.push(String(err)));
  await page.goto(browser.url + 'index.html' + query);
  await page.waitForSelector('html[data-ready="1"]', { timeout: 15000 });
  return { page, errors };
}

// Hands a file to the page's file picker (a path, or { name, mimeType, buffer }) and waits until
// the document it opens is the page's document, named `name`.
export async function openFile(page, file, name) {
  await page.setInputFiles('#file', file);
  await page.waitForFunction((n) => document.getElementById('docName').value === n, name);
}

// Calls an exported function of the compiled app that reports through
// Module.results[request](ok, value). Arguments: numbers, texts, or { bytes: [...] } (passed as
// pointer and length). Resolves to { ok, value }, bytes as an array.
export function callExport(page, name, args) {
  return page.evaluate(async ([name, args]) => {
    const m = window.rootweaver.module;
    m.results = m.results || {};
    const request = (m.nextRequest = (m.nextRequest || 0) + 1);
    return new Promise((resolve) => {
      m.results[request] = (ok, value) => resolve({ ok, value: typeof value === 'string' ? value : Array.from(value) });
      const types = ['number'];
      const values = [request];
      const buffers = [];
      for (const a of args) {
        if (a && a.bytes) {
          const ptr = m._malloc(Math.max(a.bytes.length, 1));
          m.HEAPU8.set(a.bytes, ptr);
          buffers.push(ptr);
          types.push('number', 'number');
          values.push(ptr, a.bytes.length);
        } else {
          types.push(typeof a === 'string' ? 'string' : 'number');
          values.push(a);
        }
      }
      m.ccall(name, null, types, values);
      buffers.forEach((ptr) => m._free(ptr));
    });
  }, [name, args]);
}
