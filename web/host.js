// Host runtime: boots the compiled app and carries messages between it and the page. It knows
// nothing about genograms: it forwards what the user does to the app and applies what the app
// asks (markup, attributes, classes, focus, timers, downloads, shell calls).
import createRootweaver from './rootweaver.js';

// Marks for the page benchmark: the host starts, the app is compiled and running, its first draw.
performance.mark('rootweaver-host-start');

const byId = (id) => (id ? document.getElementById(id) : document.documentElement);
const shell = window.rootweaverShell || null;
const timers = new Map();

function canvasBox() {
  const r = document.getElementById('canvas').getBoundingClientRect();
  return { canvasWidth: r.width, canvasHeight: r.height, canvasLeft: r.left, canvasTop: r.top };
}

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
    ...canvasBox(),
  };
}

// The script runs as soon as it has loaded (it is async), possibly before the page's markup has
// been parsed or its style sheet applied; the app starts once both are there, so that the canvas
// is measured with its real size. Compiling the app overlaps with that wait.
function pageReady() {
  const parsed = document.readyState === 'loading'
    ? new Promise((resolve) => document.addEventListener('DOMContentLoaded', resolve, { once: true }))
    : Promise.resolve();
  return parsed.then(() => Promise.all([...document.querySelectorAll('link[rel="stylesheet"]')].map((link) =>
    link.sheet ? null : new Promise((resolve) => {
      link.addEventListener('load', resolve, { once: true });
      link.addEventListener('error', resolve, { once: true });
    }))));
}

const isTextField = (el) => !!el && (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.tagName === 'SELECT' || el.isContentEditable);

async function boot() {
  let app = null;
  let sendFiles = null;
  let withText = null;
  const call = (name, returnType, argTypes, args) => app.ccall(name, returnType, argTypes, args);
  const host = {
    // The keyboard focus stays on the element of the same id when the new markup has one, with
    // the caret where it was, so that redrawing a panel does not throw the user out of it.
    setHtml(id, markup) {
      const el = byId(id);
      if (!el) return;
      const active = document.activeElement;
      const kept = active && active.id && active !== el && el.contains(active) ? active : null;
      const caret = kept && typeof kept.selectionStart === 'number' ? [kept.selectionStart, kept.selectionEnd] : null;
      el.innerHTML = markup;
      const again = kept && document.getElementById(kept.id);
      if (!again || again === kept) return;
      again.focus({ preventScroll: true });
      if (caret) try { again.setSelectionRange(caret[0], caret[1]); } catch (error) { /* a field without a caret */ }
    },
    // One step of an update in place: 0 removes the child at index, 1 inserts markup before it
    // (at the end when there is none), 2 replaces it, 3 sets its attribute `name` to the text.
    patchHtml(id, kind, index, markup, name) {
      const el = byId(id);
      if (!el) return;
      const child = el.children[index];
      if (kind === 0) { if (child) child.remove(); }
      else if (kind === 1) { if (child) child.insertAdjacentHTML('beforebegin', markup); else el.insertAdjacentHTML('beforeend', markup); }
      else if (kind === 3) { if (child) child.setAttribute(name, markup); }
      else if (child) child.outerHTML = markup;
    },
    // Texts and attributes that already hold the value are left alone: the app sets them on
    // every redraw, and even an equal value makes the browser paint again what depends on it
    // (the canvas's dot pattern: the whole canvas).
    setText(id, text) {
      const el = byId(id);
      if (!el) return;
      const only = el.firstChild;
      const holds = only ? only === el.lastChild && only.nodeType === Node.TEXT_NODE && only.data === text : text === '';
      if (!holds) el.textContent = text;
    },
    setAttr(id, name, value) {
      const el = byId(id);
      if (!el || el.getAttribute(name) === value) return;
      if (value === null) el.removeAttribute(name); else el.setAttribute(name, value);
    },
    setClass(id, cls, on) { const el = byId(id); if (el) el.classList.toggle(cls, on); },
    setValue(id, value) { const el = byId(id); if (el && el.value !== value) el.value = value; },
    focus(id) { const el = byId(id); if (el) el.focus(); },
    selectText(id) { const el = byId(id); if (el) { el.focus(); if (el.select) el.select(); } },
    focusFirst(id, selector) { const el = byId(id); const target = el && el.querySelector(selector); if (target) target.focus(); },
    click(id) { const el = byId(id); if (el) el.click(); },
    // At the next frame: scrolling now would make the browser lay out the page in the middle of
    // a redraw, and again once the redraw has changed the rest.
    scrollToTop(id) { requestAnimationFrame(() => { const el = byId(id); if (el) el.scrollTop = 0; }); },
    // A new window that cannot reach back to the page: opened blank (so it can be cut off from the
    // page before it loads anything), then sent to the address. False when the browser refused.
    openWindow(url) {
      const opened = window.open('', '_blank');
      if (!opened) return false;
      opened.opener = null;
      opened.location.href = url;
      return true;
    },
    // Where an element is laid out now, in window pixels (the window itself for the empty id).
    measure(id) {
      if (!id) return { left: 0, top: 0, width: document.documentElement.clientWidth, height: document.documentElement.clientHeight };
      const el = document.getElementById(id);
      if (!el) return null;
      const r = el.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    },
    startTimer(name, ms) {
      clearTimeout(timers.get(name));
      timers.set(name, setTimeout(() => { timers.delete(name); call('rw_timer', null, ['string'], [name]); }, ms));
    },
    cancelTimer(name) { clearTimeout(timers.get(name)); timers.delete(name); },
    nextFrame(name) { requestAnimationFrame(() => call('rw_timer', null, ['string'], [name])); },
    // A task after the frame: requestAnimationFrame runs before that frame is painted.
    afterPaint(name) { requestAnimationFrame(() => setTimeout(() => call('rw_timer', null, ['string'], [name]), 0)); },
    download(name, bytes, mime) {
      const url = URL.createObjectURL(new Blob([bytes], { type: mime }));
      const a = document.createElement('a');
      a.href = url;
      a.download = name;
      a.hidden = true;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 2000);
    },
    warn(message) { console.warn(message); },
    // The print style shows only the print sheet; it is emptied once printing is over.
    print() {
      window.addEventListener('afterprint', () => { document.getElementById('printSheet').replaceChildren(); }, { once: true });
      window.print();
    },
    fetchFile(source, url, name) {
      fetch(new URL(url, location.href))
        .then((response) => { if (!response.ok) throw new Error(String(response.status)); return response.arrayBuffer(); })
        .then((buffer) => sendFiles(source, [new File([buffer], name)]))
        .catch(() => call('rw_file', null, ['string', 'number', 'number', 'string', 'number', 'number'], [source, 0, 0, '', 0, 0]));
    },
    shellInvoke(request, command, args) {
      const done = (ok, text) => withText(text, (ptr) => call('rw_shell_done', null, ['number', 'number', 'number'], [request, ok ? 1 : 0, ptr]));
      if (!shell) { done(false, 'No desktop shell'); return; }
      // The app's arguments and the shell's result stay JSON text (a file's base64 is copied once).
      Promise.resolve()
        .then(() => shell.invokeText(command, args))
        .then((result) => done(true, result))
        .catch((error) => done(false, String(error && error.message || error)));
    },
    shellListen(event) {
      if (shell) {
        shell.listen(event, (payload) => withText(JSON.stringify(payload),
          (ptr) => call('rw_shell_event', null, ['string', 'number'], [event, ptr])));
      }
    },
  };

  // The first use of the page's storage waits for the browser to load it; doing that now, while
  // the app compiles, keeps the wait out of the app's start (which reads the recovery copy).
  try { void window.localStorage.length; } catch (error) { /* no storage: the app starts clean */ }
  [app] = await Promise.all([createRootweaver({ host }).then((created) => {
    performance.mark('rootweaver-app-loaded');
    return created;
  }), pageReady()]);

  // Hands a text of any length to the app in its heap for the time of `use(pointer)`: a 'string'
  // argument of ccall is copied onto the app's small stack, which a file's text would overflow.
  const encoder = new TextEncoder();
  withText = (text, use) => {
    const size = app.lengthBytesUTF8(text) + 1;
    const ptr = app._malloc(size);
    const written = encoder.encodeInto(text, app.HEAPU8.subarray(ptr, ptr + size - 1)).written;
    app.HEAPU8[ptr + written] = 0;
    try {
      use(ptr);
    } finally {
      app._free(ptr);
    }
  };

  // Hands files to the app one by one: (source, index, count, name, bytes). An input with
  // data-only="ext,ext" hands over only files with those extensions (a folder holds other files
  // too); when nothing is left the app hears of an empty choice.
  sendFiles = async (source, files, only = '') => {
    const extensions = only ? only.split(',') : null;
    const list = [...files].filter((file) => !extensions || extensions.includes(file.name.split('.').pop().toLowerCase()));
    if (list.length === 0) {
      call('rw_file', null, ['string', 'number', 'number', 'string', 'number', 'number'], [source, 0, 0, '', 0, 0]);
      return;
    }
    for (let i = 0; i < list.length; i++) {
      const bytes = new Uint8Array(await list[i].arrayBuffer());
      const ptr = app._malloc(Math.max(bytes.length, 1));
      app.HEAPU8.set(bytes, ptr);
      call('rw_file', null, ['string', 'number', 'number', 'string', 'number', 'number'],
           [source, i, list.length, list[i].name, ptr, bytes.length]);
      app._free(ptr);
    }
  };

  const modal = document.getElementById('modalRoot');
  const modalOpen = () => !modal.hidden && modal.firstChild;
  const answerDialog = (value) => {
    const fields = {};
    // A check box answers its value when ticked and the empty text when not.
    for (const f of modal.querySelectorAll('input[name], select[name], textarea[name]')) {
      fields[f.name] = f.type === 'checkbox' ? (f.checked ? f.value : '') : f.value;
    }
    call('rw_dialog', null, ['string', 'string'], [value, JSON.stringify(fields)]);
  };

  // Escape belongs to an open dialog before any other handler.
  window.addEventListener('keydown', (event) => {
    if (!modalOpen()) return;
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopImmediatePropagation();
      answerDialog('');
    } else if (event.key === 'Enter' && event.target.dataset && event.target.dataset.enter) {
      event.preventDefault();
      const primary = modal.querySelector('button.primary');
      if (primary) primary.click();
    }
  }, true);
  modal.addEventListener('pointerdown', (event) => {
    if (event.target.classList.contains('modal-back')) { event.preventDefault(); answerDialog(''); }
  });
  // Live elements of a dialog report with only their own value: keystrokes (data-dialog-input),
  // committed values (data-dialog-change) and scrolling (data-dialog-scroll; scroll events do not
  // bubble, so they are taken while they pass down).
  const liveAnswer = (value, fields) => call('rw_dialog', null, ['string', 'string'], [value, JSON.stringify(fields)]);
  modal.addEventListener('input', (event) => {
    const el = event.target;
    if (el.dataset && el.dataset.dialogInput) liveAnswer(el.dataset.dialogInput, { value: el.value });
  });
  modal.addEventListener('change', (event) => {
    const el = event.target;
    if (el.dataset && el.dataset.dialogChange) liveAnswer(el.dataset.dialogChange, { value: el.value });
  });
  // A field's placeholder (data-dialog-focus) asks for its field when it takes the focus; after
  // the task that moved the focus, so that the app is never called back inside its own update.
  // A choice that replaces a placeholder the pointer pressed opens its list at once.
  let pressed = null;
  modal.addEventListener('pointerdown', (event) => { pressed = event.target.closest('[data-dialog-focus]'); }, true);
  modal.addEventListener('focusin', (event) => {
    const el = event.target;
    if (!el.dataset || !el.dataset.dialogFocus) return;
    const byPointer = el === pressed;
    pressed = null;
    queueMicrotask(() => {
      if (document.activeElement !== el) return;
      liveAnswer(el.dataset.dialogFocus, {});
      const field = document.activeElement;
      if (byPointer && field !== el && field.tagName === 'SELECT' && field.showPicker) {
        try { field.showPicker(); } catch (error) { /* opened by a second press instead */ }
      }
    });
  });
  modal.addEventListener('scroll', (event) => {
    const el = event.target;
    if (el.dataset && el.dataset.dialogScroll) {
      liveAnswer(el.dataset.dialogScroll, { top: String(el.scrollTop), height: String(el.clientHeight) });
    }
  }, true);

  // The window's own widgets (menu bar, popup menus, tools) carry data-ui: the app hears clicks on
  // them, the mouse entering them, touch and pen presses (for long presses), presses outside the
  // menus (elements marked data-menu-zone) and the window losing the focus.
  const widget = (phase, target, event) => call('rw_ui', null, ['string', 'string', 'number', 'number'],
    [phase, target, event ? event.clientX : 0, event ? event.clientY : 0]);
  const menuLayer = document.getElementById('menus');
  let entered = null;
  let pressedPointer = null;  // the touch or pen pointer down on a widget
  let pressedWidget = null;   // the widget the last press went down on
  // A finger or pen leaves the browser's mouse where it touched: a menu opened under it would
  // otherwise take that for the mouse entering an item.
  let lastTouch = -Infinity;
  const touched = (event) => { if (event.pointerType !== 'mouse') lastTouch = event.timeStamp; };
  for (const type of ['pointerdown', 'pointermove', 'pointerup']) document.addEventListener(type, touched, true);
  document.addEventListener('pointerover', (event) => {
    const el = event.target.closest ? event.target.closest('[data-ui]') : null;
    if (el === entered) return;
    entered = el;
    if (el && event.pointerType === 'mouse' && event.timeStamp - lastTouch > 1000) widget('enter', el.dataset.ui, event);
  });
  document.addEventListener('pointerdown', (event) => {
    if (menuLayer.firstChild && !event.target.closest('[data-menu-zone]')) widget('outside', '', event);
    const el = event.target.closest('[data-ui]');
    pressedWidget = el;
    if (event.pointerType === 'mouse' || !el) return;
    pressedPointer = event.pointerId;
    widget('press', el.dataset.ui, event);
  }, true);
  document.addEventListener('pointermove', (event) => { if (event.pointerId === pressedPointer) widget('move', '', event); });
  for (const [type, phase] of [['pointerup', 'release'], ['pointercancel', 'cancel']]) {
    document.addEventListener(type, (event) => {
      if (event.pointerId !== pressedPointer) return;
      pressedPointer = null;
      widget(phase, '', event);
    });
  }
  window.addEventListener('blur', () => { if (menuLayer.firstChild) widget('blur', '', null); });
  for (const id of ['toolbar', 'menus', 'menubar']) document.getElementById(id).addEventListener('contextmenu', (event) => event.preventDefault());

  document.addEventListener('click', (event) => {
    const answer = event.target.closest('[data-dialog]');
    if (answer && modal.contains(answer)) { event.preventDefault(); answerDialog(answer.dataset.dialog); return; }
    // A widget takes a click that went down on it, or one from the keyboard (no pointer): the
    // lift that ends a long press on the canvas must not press the menu item the press opened.
    const ui = event.target.closest('[data-ui]');
    if (ui) {
      event.preventDefault();
      if (event.detail === 0 || ui === pressedWidget) widget('click', ui.dataset.ui, event);
      return;
    }
    const target = event.target.closest('[data-cmd]');
    if (!target || target.disabled) return;
    event.preventDefault();
    call('rw_command', 'number', ['string'], [target.dataset.cmd]);
  });
  document.addEventListener('keydown', (event) => {
    if (event.isComposing) return;
    // Enter in a field with data-enter-cmd runs that command.
    if (event.key === 'Enter' && event.target.dataset && event.target.dataset.enterCmd) {
      event.preventDefault();
      call('rw_command', 'number', ['string'], [event.target.dataset.enterCmd]);
      return;
    }
    // Enter on a focused button presses that button.
    if (event.key === 'Enter' && event.target.closest && event.target.closest('button, a[href]')) return;
    const handled = call('rw_key', 'number', ['string', 'number', 'number', 'number', 'number', 'number'],
      [event.key, event.ctrlKey ? 1 : 0, event.shiftKey ? 1 : 0, event.altKey ? 1 : 0, event.metaKey ? 1 : 0,
       isTextField(event.target) ? 1 : 0]);
    if (handled) event.preventDefault();
  });
  // A double click or a context-menu request (secondary click, long press) on an element with
  // data-dblcmd or data-context-cmd runs that command; the page's own menu does not open there.
  document.addEventListener('dblclick', (event) => {
    const target = event.target.closest('[data-dblcmd]');
    if (target && !modalOpen()) call('rw_command', 'number', ['string'], [target.dataset.dblcmd]);
  });
  document.addEventListener('contextmenu', (event) => {
    const target = event.target.closest('[data-context-cmd]');
    if (!target || modalOpen()) return;
    event.preventDefault();
    call('rw_context_command', null, ['string', 'number', 'number'], [target.dataset.contextCmd, event.clientX, event.clientY]);
  });
  // Fields with data-input report their value at every keystroke.
  document.addEventListener('input', (event) => {
    const el = event.target;
    if (!el.dataset || !el.dataset.input || modal.contains(el)) return;
    withText(el.value, (ptr) => call('rw_input', null, ['string', 'number'], [el.id, ptr]));
  });
  document.addEventListener('change', (event) => {
    const el = event.target;
    if (el.type === 'file') {
      sendFiles(el.id, el.files, el.dataset.only);
      return;
    }
    if (!el.dataset || !el.dataset.commit) return;
    // A check box commits its value when ticked and the empty text when not.
    const value = el.type === 'checkbox' ? (el.checked ? el.value : '') : el.value;
    const scope = el.closest('[data-for]');
    if (!scope) {
      call('rw_field', null, ['string', 'string'], [el.id, value]);
      return;
    }
    // A panel field commits once the focus has moved on (Tab, a click elsewhere), so the panel
    // it redraws keeps the focus where the user put it; its scope names the objects it edits.
    const keys = scope.dataset.for;
    setTimeout(() => call('rw_panel_field', null, ['string', 'string', 'string'], [keys, el.id, value]), 0);
  });
  // Pointer input on the canvas: the object and the editing handle under the pointer where it goes
  // down (and for a double-click or a context-menu request), the pressure, the event's time and,
  // for a move, every coalesced sample of the pointer's travel.
  const canvas = document.getElementById('canvas');
  const sample = (e) => [e.clientX, e.clientY, e.pressure];
  const pointer = (type) => (event) => {
    // A field being edited is finished before the press changes what the panels show.
    if (type === 'down' && isTextField(document.activeElement)) document.activeElement.blur();
    if (type === 'down') canvas.setPointerCapture(event.pointerId);
    if (type === 'contextmenu') event.preventDefault();
    const targeted = type === 'down' || type === 'dblclick' || type === 'contextmenu';
    // A context-menu request follows a press whose pointer the canvas captured, so it names the
    // canvas: what is under the pointer is looked up at the point.
    const under = type === 'contextmenu' ? document.elementFromPoint(event.clientX, event.clientY) : event.target;
    const obj = targeted && under ? under.closest('.obj') : null;
    const handle = targeted && under ? under.closest('.handle') : null;
    const coalesced = type === 'move' && event.getCoalescedEvents ? event.getCoalescedEvents() : [];
    call('rw_pointer', null, ['string'], [JSON.stringify({
      type, id: event.pointerId, kind: event.pointerType || 'mouse', button: event.button,
      x: event.clientX, y: event.clientY, pressure: event.pressure, t: event.timeStamp,
      shift: event.shiftKey, ctrl: event.ctrlKey, meta: event.metaKey,
      obj: obj && obj.dataset.id ? obj.dataset.id : '',
      handle: handle ? { ...handle.dataset } : null,
      samples: coalesced.length > 1 ? coalesced.map(sample) : undefined,
    })]);
  };
  for (const [name, type] of [['pointerdown', 'down'], ['pointermove', 'move'], ['pointerup', 'up'],
    ['pointercancel', 'cancel'], ['dblclick', 'dblclick'], ['contextmenu', 'contextmenu']]) {
    canvas.addEventListener(name, pointer(type));
  }
  canvas.addEventListener('wheel', (event) => {
    event.preventDefault();
    call('rw_wheel', null, ['number', 'number', 'number'], [event.deltaY, event.clientX, event.clientY]);
  }, { passive: false });
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    if (event.dataTransfer && event.dataTransfer.files.length) sendFiles('drop', event.dataTransfer.files);
  });
  new ResizeObserver(() => {
    const b = canvasBox();
    call('rw_resize', null, ['number', 'number', 'number', 'number'], [b.canvasWidth, b.canvasHeight, b.canvasLeft, b.canvasTop]);
  }).observe(document.getElementById('canvas'));
  const hidden = () => call('rw_page_hidden', null, [], []);
  window.addEventListener('pagehide', hidden);
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') hidden(); });
  matchMedia('(prefers-color-scheme: dark)').addEventListener('change', (e) => call('rw_prefers_dark', null, ['number'], [e.matches ? 1 : 0]));

  // The window is shown once the app can use it (it was laid out, invisible, while the app loaded).
  document.getElementById('app').classList.remove('starting');
  call('rw_boot', null, ['string'], [JSON.stringify(startFacts())]);
  performance.mark('rootweaver-first-draw');
  document.documentElement.dataset.ready = '1';
  window.dispatchEvent(new Event('rootweaver-ready'));
  // Automation and test hooks.
  window.rootweaver = {
    command: (id) => call('rw_command', 'number', ['string'], [id]) === 1,
    toast: (text) => call('rw_toast', null, ['string'], [text]),
    xml: () => call('rw_document_xml', 'string', [], []),
    // Calls an exported app function by name.
    ccall: call,
    module: app,
  };
}

// In a browser the page keeps its own files for use without its server (service-worker.js),
// registered once the page has loaded so that it takes nothing from the start. The desktop shell
// serves the page from its own binary, on an address scheme without service workers.
function keepForOffline() {
  if (shell || !('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  navigator.serviceWorker.register('service-worker.js', { scope: './', updateViaCache: 'none' })
    .catch((error) => console.warn('Rootweaver will not open without its server:', error && error.message || error));
}

boot().then(() => {
  if (document.readyState === 'complete') keepForOffline();
  else window.addEventListener('load', keepForOffline, { once: true });
}, (error) => {
  console.error('Rootweaver could not start:', error);
  document.getElementById('app').classList.remove('starting');
  const status = document.getElementById('status');
  if (status) status.textContent = 'Rootweaver could not start: ' + (error && error.message || error);
});
