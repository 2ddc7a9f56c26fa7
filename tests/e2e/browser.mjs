// Shared set-up of the browser tests: Debian's Chromium, headless, driven by playwright-core,
// against the built page served on 127.0.0.1.
import { chromium } from 'playwright-core';
import { serve } from '../../tools/serve.mjs';

export const CHROMIUM = process.env.CHROMIUM_PATH || '/usr/bin/chromium';

// Launches Chromium with a fresh profile and serves the page. `newContext(options)` gives an
// isolated browser context (its own storage), with emulation options such as a coarse pointer.
export async function startBrowser(options = {}) {
  const { server, url } = await serve(options.serve || {});
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--disable-quic'],
  });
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
