// Injected by the desktop shell at document start into the top frame of its own page. Defines
// window.rootweaverShell, the page's only way to the native side:
//   invoke(command, args) -> Promise of the command's JSON result; rejects with an Error whose
//                            message is the shell's error text.
//   listen(eventName, callback) -> registers callback(payload); gives a function that removes it.
//   testMode -> true when the shell runs under a test harness (ROOTWEAVER_TEST_REPORT set).
// The shell delivers events by evaluating window.rootweaverShell._emit(name, payload).
// The shell appends "(testMode);" to this text, which calls the function below.
(function (testMode) {
  'use strict';
  if (window.rootweaverShell) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.rootweaver;
  if (!channel) return;
  const post = channel.postMessage.bind(channel);
  const listeners = new Map();

  // Byte buffers travel as arrays of numbers.
  function plain(key, value) {
    if (value instanceof Uint8Array || value instanceof Uint8ClampedArray) return Array.from(value);
    if (value instanceof ArrayBuffer) return Array.from(new Uint8Array(value));
    return value;
  }

  function errorText(error) {
    if (error && typeof error.message === 'string') return error.message;
    return String(error);
  }

  const shell = {
    testMode: testMode === true,
    invoke(command, args) {
      let message;
      try {
        message = JSON.stringify({command: String(command), args: args === undefined ? null : args}, plain);
      } catch (error) {
        return Promise.reject(new Error('arguments cannot be sent: ' + errorText(error)));
      }
      return post(message).then(
        (reply) => JSON.parse(reply),
        (error) => { throw new Error(errorText(error)); });
    },
    listen(eventName, callback) {
      if (typeof callback !== 'function') throw new TypeError('listen needs a function');
      const name = String(eventName);
      if (!listeners.has(name)) listeners.set(name, new Set());
      const entry = (payload) => callback(payload);
      listeners.get(name).add(entry);
      return () => { const set = listeners.get(name); if (set) set.delete(entry); };
    },
    _emit(name, payload) {
      const set = listeners.get(String(name));
      if (!set) return 0;
      for (const listener of Array.from(set)) {
        try {
          listener(payload);
        } catch (error) {
          setTimeout(() => { throw error; }, 0);
        }
      }
      return set.size;
    },
  };
  Object.freeze(shell);
  Object.defineProperty(window, 'rootweaverShell', {value: shell, writable: false, configurable: false, enumerable: false});
})
