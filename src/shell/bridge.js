// Injected by the desktop shell at document start into the top frame of its own page. Defines
// window.rootweaverShell, the page's only way to the native side:
//   invoke(command, args) -> Promise of the command's JSON result; rejects with an Error whose
//                            message is the shell's error text. Files travel as base64 text.
//   invokeText(command, argsJson) -> the same with the arguments and the result as JSON text,
//                            for a caller that holds them as text already (no copy is parsed).
//   listen(eventName, callback) -> registers callback(payload); gives a function that removes it.
//   testMode -> true when the shell runs under a test harness (ROOTWEAVER_TEST_REPORT set).
// The shell delivers events by evaluating window.rootweaverShell._emit(name, text, stream).
// A long result or event payload comes in parts: a reply [part, stream] (or an event with a
// stream number) is followed by the parts the shell gives for {"command": "reply_part", "args":
// {"stream": stream}}, until a reply is plain text; the parts joined are the JSON text.
// The shell appends "(testMode);" to this text, which calls the function below.
(function (testMode) {
  'use strict';
  if (window.rootweaverShell) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.rootweaver;
  if (!channel) return;
  const post = channel.postMessage.bind(channel);
  const listeners = new Map();

  // Bytes are sent as base64 text, never as arrays of numbers.
  function plain(key, value) {
    if (ArrayBuffer.isView(value) || value instanceof ArrayBuffer) throw new TypeError('bytes travel as base64 text');
    return value;
  }

  function errorText(error) {
    if (error && typeof error.message === 'string') return error.message;
    return String(error);
  }

  // The whole text of a reply that may come in parts.
  async function wholeText(reply) {
    if (typeof reply === 'string') return reply;
    const parts = [];
    while (Array.isArray(reply)) {
      parts.push(String(reply[0]));
      reply = await post(JSON.stringify({command: 'reply_part', args: {stream: reply[1]}}));
    }
    parts.push(String(reply));
    return parts.join('');
  }

  // Events are delivered in the order they came, also when one waits for its parts.
  let delivered = Promise.resolve();

  const shell = {
    testMode: testMode === true,
    invoke(command, args) {
      let argsJson;
      try {
        argsJson = JSON.stringify(args === undefined ? null : args, plain);
      } catch (error) {
        return Promise.reject(new Error('arguments cannot be sent: ' + errorText(error)));
      }
      return shell.invokeText(command, argsJson).then((text) => JSON.parse(text));
    },
    invokeText(command, argsJson) {
      const message = '{"command":' + JSON.stringify(String(command)) + ',"args":' + String(argsJson) + '}';
      return post(message).then(wholeText).catch((error) => { throw new Error(errorText(error)); });
    },
    listen(eventName, callback) {
      if (typeof callback !== 'function') throw new TypeError('listen needs a function');
      const name = String(eventName);
      if (!listeners.has(name)) listeners.set(name, new Set());
      const entry = (payload) => callback(payload);
      listeners.get(name).add(entry);
      return () => { const set = listeners.get(name); if (set) set.delete(entry); };
    },
    _emit(name, text, stream) {
      const key = String(name);
      delivered = delivered
        .then(() => wholeText(stream ? [text, stream] : text))
        .then((whole) => {
          const set = listeners.get(key);
          if (!set) return;
          const payload = JSON.parse(whole);
          for (const listener of Array.from(set)) {
            try {
              listener(payload);
            } catch (error) {
              setTimeout(() => { throw error; }, 0);
            }
          }
        })
        .catch((error) => { setTimeout(() => { throw error; }, 0); });
    },
  };
  Object.freeze(shell);
  Object.defineProperty(window, 'rootweaverShell', {value: shell, writable: false, configurable: false, enumerable: false});
})
