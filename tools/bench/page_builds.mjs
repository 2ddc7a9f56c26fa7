// The builds of the page a page benchmark measures in one browser: this build (build/wasm/web,
// or the folder RW_WEB_ROOT names) and, when RW_BASELINE_ROOT names another build's folder, that
// build as the baseline of the same run. Each build is served by its own server on 127.0.0.1;
// the benchmarks take their samples from the builds in turn, a few at a time, so that a machine
// whose load changes during the run weighs on both alike.
import { launchChromium } from '../../tests/e2e/browser.mjs';
import { serve } from '../serve.mjs';
import { median } from './page_helpers.mjs';

// Resolves to { browser, builds: [{ name, url }], close() }.
export async function startBuilds() {
  const roots = [{ name: process.env.RW_WEB_ROOT ? `build in ${process.env.RW_WEB_ROOT}` : 'this build', root: process.env.RW_WEB_ROOT }];
  if (process.env.RW_BASELINE_ROOT) roots.push({ name: `baseline in ${process.env.RW_BASELINE_ROOT}`, root: process.env.RW_BASELINE_ROOT });
  const builds = [];
  const servers = [];
  for (const { name, root } of roots) {
    const { server, url } = await serve(root ? { root } : {});
    servers.push(server);
    builds.push({ name, url });
  }
  const browser = await launchChromium();
  return {
    browser,
    builds,
    async close() {
      await browser.close();
      for (const server of servers) server.close();
    },
  };
}

// Opens the build's page in the context (service workers blocked, so that every load comes from
// the server) and waits until the app has drawn; collects console errors and page errors.
export async function openBuild(browser, build, contextOptions = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 820 }, serviceWorkers: 'block', ...contextOptions });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (msg) => { if (msg.type() === 'error') errors.push(msg.text()); });
  page.on('pageerror', (err) => errors.push(String(err)));
  await page.goto(build.url + 'index.html');
  await page.waitForSelector('html[data-ready="1"]', { timeout: 15000 });
  return { context, page, errors };
}

// Calls step(build, index) `count` times for each build, `batch` calls of one build after the
// other's, and gives the results by build: [[...first build's], [...baseline's]].
export async function alternate(builds, count, batch, step) {
  const results = builds.map(() => []);
  for (let done = 0; done < count; done += batch) {
    for (let b = 0; b < builds.length; b++)
      for (let k = done; k < Math.min(count, done + batch); k++) results[b].push(await step(builds[b], b, k));
  }
  return results;
}

// "median X ms (min, max)" of a list of numbers.
export const summary = (xs) =>
  `median ${median(xs).toFixed(1)} ms (min ${Math.min(...xs).toFixed(1)}, max ${Math.max(...xs).toFixed(1)})`;
