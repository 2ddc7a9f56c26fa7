// The window layout, themes, touch modes, content-security policy, status texts, the transient
// message, the command dispatcher and a redraw that leaves unchanged texts and attributes alone,
// in headless Chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startBrowser, openPage } from './browser.mjs';

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser.close(); });

const REGIONS = [
  'menubar', 'docName', 'undoBtn', 'redoBtn', 'themeBtn', 'detailsToggle', 'saveBtn', 'moreBtn', 'toolbar',
  'peopleCount', 'search', 'people', 'stage', 'canvas', 'dots', 'grid', 'world', 'marquee', 'zoomVal', 'inkBar',
  'mapTabs', 'empty', 'detailsPanel', 'tabDetails', 'tabProblems', 'problemCount', 'props', 'problems',
  'status', 'status2', 'file', 'photoFile', 'photoFolder', 'photoPick', 'toast', 'progress', 'menus',
];

const LIGHT = {
  '--bg': '#f2f5f9', '--surface': '#fff', '--surface-2': '#f6f8fb', '--border': '#e2e8f0',
  '--border-strong': '#cbd5e1', '--text': '#0f172a', '--muted': '#52607a', '--faint': '#94a3b8',
  '--accent': '#1d4ed8', '--accent-soft': '#e7eefc', '--danger': '#dc2626', '--canvas': '#fff',
  '--dot': '#d5dde8', '--sel': '#2563eb',
};
const DARK = {
  '--bg': '#0a1120', '--surface': '#101a2c', '--surface-2': '#152238', '--border': '#1e2c44',
  '--border-strong': '#2a3b57', '--text': '#e6edf8', '--muted': '#9aa8bf', '--faint': '#64748b',
  '--accent': '#60a5fa', '--accent-soft': '#13284a', '--danger': '#dc2626', '--canvas': '#fbfcfe',
  '--dot': '#d5dde8', '--sel': '#2563eb',
};

const tokens = (page) => page.evaluate((names) => {
  const style = getComputedStyle(document.documentElement);
  return Object.fromEntries(names.map((n) => [n, style.getPropertyValue(n).trim()]));
}, Object.keys(LIGHT));

test('every region of the window is present, once', async () => {
  const { page, errors } = await openPage(browser);
  for (const id of REGIONS) {
    assert.equal(await page.locator(`[id="${id}"]`).count(), 1, `#${id}`);
  }
  assert.equal(await page.title(), 'Rootweaver');
  assert.equal(await page.getAttribute('#detailsToggle', 'data-cmd'), 'panelRight');
  assert.equal(await page.getAttribute('#saveBtn', 'title'), 'Save as .gno (Ctrl+S)');
  assert.equal(await page.getAttribute('#file', 'accept'), '.gno,.xml,.ged');
  assert.match(await page.textContent('#zoomVal'), /^\d+%$/, 'the zoom button shows the fitted scale');
  assert.equal(await page.getAttribute('#zoomVal', 'title'), 'Reset to 100%');
  assert.match(await page.textContent('#empty'), /Start your genogram/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('first draw shows the blank document status, the empty card and disabled undo', async () => {
  const { page, errors } = await openPage(browser);
  assert.equal(await page.textContent('#status'), '0 people on \u201cGenoMap1\u201d \u00b7 0 in document \u00b7 0 families');
  assert.equal(await page.textContent('#status2'), 'Photos not linked');
  assert.equal(await page.inputValue('#docName'), 'Untitled');
  assert.ok(await page.isVisible('#empty'));
  assert.ok(await page.isDisabled('#undoBtn'));
  assert.ok(await page.isDisabled('#redoBtn'));
  assert.deepEqual(errors, []);
  await page.close();
});

test('light and dark token tables, by attribute and by system preference', async () => {
  const cases = [
    { scheme: 'light', theme: null, want: LIGHT },
    { scheme: 'light', theme: 'dark', want: DARK },
    { scheme: 'dark', theme: null, want: DARK },
    { scheme: 'dark', theme: 'light', want: LIGHT },
  ];
  for (const c of cases) {
    const context = await browser.newContext({ colorScheme: c.scheme });
    const { page, errors } = await openPage(browser, '', context);
    if (c.theme) await page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), c.theme);
    assert.deepEqual(await tokens(page), c.want, `${c.scheme} system, theme ${c.theme}`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('the theme button flips the theme from what shows now', async () => {
  const context = await browser.newContext({ colorScheme: 'dark' });
  const { page } = await openPage(browser, '', context);
  await page.click('#themeBtn');
  assert.equal(await page.getAttribute('html', 'data-theme'), 'light');
  assert.deepEqual(await tokens(page), LIGHT);
  await page.click('#themeBtn');
  assert.equal(await page.getAttribute('html', 'data-theme'), 'dark');
  await context.close();
});

test('touch and iOS modes set the root classes and hide both panels', async () => {
  const cases = [
    { name: 'desktop mouse', options: {}, query: '', touch: false, ios: false },
    { name: 'coarse pointer', options: { hasTouch: true, isMobile: true }, query: '', touch: true, ios: false },
    { name: 'ios parameter', options: {}, query: '?ios=1', touch: true, ios: true },
    { name: 'iPad', options: { userAgent: 'Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15' }, query: '', touch: true, ios: true },
    { name: 'Android', options: { userAgent: 'Mozilla/5.0 (Linux; Android 14; iPad-like) AppleWebKit/537.36' }, query: '', touch: false, ios: false },
  ];
  for (const c of cases) {
    const context = await browser.newContext(c.options);
    const { page, errors } = await openPage(browser, c.query, context);
    const cls = await page.evaluate(() => [...document.documentElement.classList]);
    assert.equal(cls.includes('touch'), c.touch, `${c.name}: touch`);
    assert.equal(cls.includes('ios'), c.ios, `${c.name}: ios`);
    assert.equal(await page.isVisible('#navigator'), !c.touch, `${c.name}: navigator`);
    assert.equal(await page.isVisible('#detailsPanel'), !c.touch, `${c.name}: inspector`);
    assert.equal(await page.isVisible('#multiBtn'), c.touch, `${c.name}: multi-select toggle`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('the content-security policy is sent and blocks injected inline scripts', async () => {
  const page = await browser.context.newPage();
  const response = await page.goto(browser.url + 'index.html');
  const header = response.headers()['content-security-policy'];
  assert.match(header, /script-src 'self' 'wasm-unsafe-eval'/);
  assert.doesNotMatch(header, /'unsafe-eval'/);
  assert.match(header, /frame-ancestors 'none'/);
  const meta = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
  assert.match(meta, /default-src 'self'/);
  await page.waitForSelector('html[data-ready="1"]');
  // An injected inline script must not run, and the page reports the violation.
  const outcome = await page.evaluate(() => new Promise((resolve) => {
    document.addEventListener('securitypolicyviolation', (e) => resolve({ ran: !!window.injected, directive: e.effectiveDirective }));
    const script = document.createElement('script');
    script.textContent = 'window.injected = true';
    document.body.appendChild(script);
  }));
  assert.deepEqual(outcome, { ran: false, directive: 'script-src-elem' });
  await page.close();
});

test('panel toggles: the Details toggle hides the inspector and takes focus', async () => {
  const { page } = await openPage(browser);
  await page.click('#detailsToggle');
  assert.equal(await page.isVisible('#detailsPanel'), false);
  assert.equal(await page.getAttribute('#detailsToggle', 'aria-expanded'), 'false');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'detailsToggle');
  await page.click('#detailsToggle');
  assert.equal(await page.isVisible('#detailsPanel'), true);
  await page.close();
});

test('the transient message lasts 2600 ms and a newer one replaces it at once', async () => {
  const { page } = await openPage(browser, '', browser.context, (p) => p.clock.install());
  await page.evaluate(() => window.rootweaver.toast('First'));
  assert.equal(await page.textContent('#toast'), 'First');
  await page.clock.runFor(2000);
  await page.evaluate(() => window.rootweaver.toast('Second'));
  assert.equal(await page.textContent('#toast'), 'Second');
  await page.clock.runFor(2000);
  assert.ok(await page.isVisible('#toast'), 'the newer message restarted the timer');
  await page.clock.runFor(601);
  assert.equal(await page.isVisible('#toast'), false);
  await page.close();
});

test('unknown command ids reach the dispatcher and change nothing', async () => {
  const { page, errors } = await openPage(browser);
  const before = await page.evaluate(() => document.body.innerHTML);
  assert.equal(await page.evaluate(() => window.rootweaver.command('noSuchCommand')), false);
  assert.equal(await page.evaluate(() => window.rootweaver.command('')), false);
  assert.equal(await page.evaluate(() => document.body.innerHTML), before);
  assert.equal(await page.evaluate(() => window.rootweaver.command('theme')), true);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a redraw that changes nothing on screen writes nothing to the page; a zoom does', async () => {
  const { page, errors } = await openPage(browser);
  await page.evaluate(() => window.rootweaver.command('male'));
  const mutations = (step) => page.evaluate(async (step) => {
    const seen = [];
    const observer = new MutationObserver((list) => {
      for (const m of list) seen.push(`${m.target.id || m.target.tagName} ${m.type}${m.attributeName ? ' ' + m.attributeName : ''}`);
    });
    observer.observe(document.getElementById('app'), { subtree: true, childList: true, attributes: true, characterData: true });
    window.rootweaver.command(step);
    await new Promise((resolve) => requestAnimationFrame(resolve));
    observer.disconnect();
    return seen;
  }, step);
  // The same person selected again: a whole redraw, and every text and attribute holds its value
  // (the dot pattern's equal values had the browser paint the whole canvas again).
  const again = await mutations('selectAll');
  for (const id of ['dots', 'world', 'zoomVal', 'status', 'peopleCount', 'problemCount'])
    assert.deepEqual(again.filter((m) => m.startsWith(id + ' ')), [], `#${id}: ${again}`);
  const zoomed = await mutations('zoomin');
  for (const expected of ['dots attributes width', 'world attributes transform', 'zoomVal childList'])
    assert.ok(zoomed.includes(expected), `${expected} in ${zoomed}`);
  assert.deepEqual(errors, []);
});
