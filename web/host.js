// Host runtime: boots the compiled app and carries messages between it and the page. It knows
// nothing about genograms: it forwards what the user does to the app and applies what the app
// asks (markup, attributes, classes, focus, timers, shell calls).
import createRootweaver from './rootweaver.js';

const byId = (id) => (id ? document.getElementById(id) : document.documentElement);
const shell = window.rootweaverShell || null;
const timers = new Map();

function startFacts() {
  const params = {};
  for (const [key, value] of new URLSearchParams(location.search)) params[key] = value;
  return {
    coarsePointer: matchMedia('(pointer: coarse)').matches,
    prefersDark: matchMedia('(prefers-color-scheme: dark)').matches,
    shellPresent: !!shell,
    shellTestMode: !!(shell && shell.testMode),
    userAgent: navigator.userAgent,
    maxTouchPoints: navigator.maxTouchPoints || 0,
    params,
  };
}

async function boot() {
  let app = null;
  const host = {
    setHtml(id, markup) { const el = byId(id); if (el) el.innerHTML = markup; },
    setText(id, text) { const el = byId(id); if (el) el.textContent = text; },
    setAttr(id, name, value) {
      const el = byId(id);
      if (!el) return;
      if (value === null) el.removeAttribute(name); else el.setAttribute(name, value);
    },
    setClass(id, cls, on) { const el = byId(id); if (el) el.classList.toggle(cls, on); },
    setValue(id, value) { const el = byId(id); if (el && el.value !== value) el.value = value; },
    focus(id) { const el = byId(id); if (el) el.focus(); },
    startTimer(name, ms) {
      clearTimeout(timers.get(name));
      timers.set(name, setTimeout(() => { timers.delete(name); app.ccall('rw_timer', null, ['string'], [name]); }, ms));
    },
    cancelTimer(name) { clearTimeout(timers.get(name)); timers.delete(name); },
    shellInvoke(request, command, args) {
      const done = (ok, text) => app.ccall('rw_shell_done', null, ['number', 'number', 'string'], [request, ok ? 1 : 0, text]);
      if (!shell) { done(false, 'No desktop shell'); return; }
      Promise.resolve()
        .then(() => shell.invoke(command, JSON.parse(args)))
        .then((result) => done(true, JSON.stringify(result === undefined ? null : result)))
        .catch((error) => done(false, String(error && error.message || error)));
    },
    shellListen(event) {
      if (shell) shell.listen(event, (payload) => app.ccall('rw_shell_event', null, ['string', 'string'], [event, JSON.stringify(payload)]));
    },
  };

  app = await createRootweaver({ host });

  // Every control carrying a command id goes to the app's one dispatcher.
  document.addEventListener('click', (event) => {
    const target = event.target.closest('[data-cmd]');
    if (!target || target.disabled) return;
    event.preventDefault();
    app.ccall('rw_command', 'number', ['string'], [target.dataset.cmd]);
  });
  matchMedia('(prefers-color-scheme: dark)').addEventListener('change', (e) => app.ccall('rw_prefers_dark', null, ['number'], [e.matches ? 1 : 0]));

  app.ccall('rw_boot', null, ['string'], [JSON.stringify(startFacts())]);
  performance.mark('rootweaver-first-draw');
  document.documentElement.dataset.ready = '1';
  window.dispatchEvent(new Event('rootweaver-ready'));
  // Test and automation hook: run a command id as a click would.
  window.rootweaver = { command: (id) => app.ccall('rw_command', 'number', ['string'], [id]) === 1,
                        toast: (text) => app.ccall('rw_toast', null, ['string'], [text]),
                        // Calls an exported app function by name (automation and tests).
                        ccall: (name, returnType, argTypes, args) => app.ccall(name, returnType, argTypes, args),
                        module: app };
}

boot().catch((error) => {
  console.error('Rootweaver could not start:', error);
  const status = document.getElementById('status');
  if (status) status.textContent = 'Rootweaver could not start: ' + (error && error.message || error);
});
