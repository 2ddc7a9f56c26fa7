// Probe page for the shell test: checks from inside the web view what the shell allows and
// refuses, and reports each finding with test_report. When the command line hands over a file
// named dialogs.gno, it also walks through the native dialogs (driven from outside). Files travel
// as base64 text; `size` gives the byte count of such a text.
import {answer} from './module.js';

const shell = window.rootweaverShell;
const size = (base64) => atob(base64).length;
const report = (event, ...names) => shell.invoke('test_report', {event, names: names.map(String)});
async function check(name, action) {
  let outcome;
  try {
    outcome = ['ok', await action()];
  } catch (error) {
    outcome = ['error', error instanceof Error ? error.message : `not an Error: ${error}`];
  }
  await report(name, ...outcome);
}

await report('start', answer, shell.testMode, window.isSecureContext, typeof crypto.subtle);
await check('wasm', async () => {
  const response = await fetch('empty.wasm');
  const module = await WebAssembly.compileStreaming(fetch('empty.wasm'));
  return `${response.headers.get('content-type')} ${module instanceof WebAssembly.Module}`;
});
await check('types', async () => {
  const types = [];
  for (const name of ['index.html', 'probe.js', 'module.js']) types.push((await fetch(name)).headers.get('content-type'));
  return types.join(' ');
});
await check('missing', async () => (await fetch('nothing-here.js')).status);
await check('policy', async () => (await fetch('index.html')).headers.get('content-security-policy'));
await check('remote', async () => (await fetch('https://example.com/')).status);
await check('navigate', async () => {
  location.href = 'https://example.com/';
  await new Promise((resolve) => setTimeout(resolve, 1000));
  return location.href;
});
await check('storage', async () => {
  const before = localStorage.getItem('probe') ?? 'none';
  localStorage.setItem('probe', String(Number(localStorage.getItem('probe') ?? 0) + 1));
  const db = await new Promise((resolve, reject) => {
    const request = indexedDB.open('probe', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('counts');
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const stored = await new Promise((resolve, reject) => {
    const store = db.transaction('counts', 'readwrite').objectStore('counts');
    const get = store.get('runs');
    get.onsuccess = () => {
      const put = store.put((get.result ?? 0) + 1, 'runs');
      put.onsuccess = () => resolve(get.result ?? 'none');
      put.onerror = () => reject(put.error);
    };
    get.onerror = () => reject(get.error);
  });
  db.close();
  return `${before} ${stored}`;
});
// The page's own scheme has no service workers: the page's offline copy is for browsers only.
await check('service-worker', async () => {
  if (!('serviceWorker' in navigator)) return 'none';
  await navigator.serviceWorker.register('probe.js');
  return 'registered';
});
// A worker of the page's own scheme with an OffscreenCanvas (the page's PNG export uses one).
await check('canvas-worker', () => new Promise((resolve, reject) => {
  const worker = new Worker('canvas_worker.js');
  worker.onmessage = ({data}) => { worker.terminate(); resolve(data); };
  worker.onerror = (event) => { worker.terminate(); reject(new Error(event.message || 'the worker did not start')); };
  worker.postMessage(null);
}));
await check('read-other', () => shell.invoke('read_file', {path: '/etc/hostname'}));
await check('list-other', () => shell.invoke('read_dir', {path: '/'}));
await check('write-other', () => shell.invoke('write_file', {path: '/tmp/rw-probe-never', bytes: 'AQ=='}));
await check('unknown', () => shell.invoke('remove_file', {path: '/tmp'}));
await check('address', () => shell.invoke('open_url', {url: 'https://example.com/'}));

const files = await shell.invoke('initial_files');
await report('initial_files', ...files.map((file) => `${file.name}:${size(file.bytes)}`));

// A download started by the page (its fallback when a native save fails) is a save like any
// other: the save dialog asks where it goes (chosen from outside in the dialog run, left open
// otherwise), and nothing is written without it.
async function download() {
  const url = URL.createObjectURL(new Blob([new Uint8Array([1, 2, 3])], {type: 'application/octet-stream'}));
  const link = document.createElement('a');
  link.href = url;
  link.download = '.fallback.gno';
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  await new Promise((resolve) => setTimeout(resolve, 1000));
  return location.href;
}

if (files.some((file) => file.name === 'dialogs.gno')) {
  const filters = [{name: 'GenoPro document', extensions: ['gno', 'xml']}];
  let picked = [];
  await check('open', async () => {
    picked = await shell.invoke('open_dialog', {multiple: false, directory: false, filters});
    return picked.map((path) => path.split('/').pop()).join(' ');
  });
  await check('read', async () => size(await shell.invoke('read_file', {path: picked[0]})));
  let target = null;
  await check('save', async () => {
    target = await shell.invoke('save_dialog', {defaultPath: 'Family.gno', filters: [{name: 'GenoPro document', extensions: ['gno']}]});
    return target.split('/').pop();
  });
  await check('write', () => shell.invoke('write_file', {path: target, bytes: 'UEsFBg=='}));
  await check('write-again', () => shell.invoke('write_file', {path: target, bytes: 'UEsFBg=='}));
  let folder = [];
  await check('folder', async () => {
    folder = await shell.invoke('open_dialog', {directory: true, filters: [{name: 'Images', extensions: ['png']}]});
    return folder.map((path) => path.split('/').pop()).join(' ');
  });
  await check('list', async () => {
    const entries = await shell.invoke('read_dir', {path: folder[0]});
    return entries.map((e) => `${e.name}:${e.isFile}`).sort().join(' ');
  });
  await check('read-in-folder', async () => size(await shell.invoke('read_file', {path: `${folder[0]}/photo.png`})));
  await check('read-outside-filter', () => shell.invoke('read_file', {path: `${folder[0]}/notes.txt`}));
  await check('cancel', async () => JSON.stringify(await shell.invoke('save_dialog', {defaultPath: 'x.gno'})));
}
await check('download', download);
await report('done');
