// Whatever the user does arrives as an event in one queue, which the program's event loop takes
// one at a time: while a command runs, the next waits, as in a desktop program's message queue.
(function (page) {
  'use strict';

  const queue = [];
  let wake = null;

  function post(event) {
    queue.push(event);
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve(queue.shift());
    }
  }

  // The first time the program waits with no event queued, it is ready: the page's
  // Module.onReady, where it has one, is called then, once, outside the program's call.
  let ready = false;

  // The next event; the promise never fails.
  function nextEvent() {
    if (queue.length)
      return Promise.resolve(queue.shift());
    if (!ready) {
      ready = true;
      if (typeof Module.onReady === 'function')
        setTimeout(Module.onReady, 0);
    }
    return new Promise((resolve) => { wake = resolve; });
  }

  function pendingEvent() {
    return queue.length ? queue.shift() : null;
  }

  Object.assign(page, { post, nextEvent, pendingEvent });
})(Module.page = Module.page || {});
