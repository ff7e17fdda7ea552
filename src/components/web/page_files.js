// The browser's files: the page's folder is the current directory, and a file is whatever
// the server sends for its relative address. A test page may put another fetchResource in its
// place.
(function (page) {
  'use strict';

  // How a file is fetched: relative names resolve against the page's folder, each part of the
  // name taken as it stands ("#" and "?" included). The server is asked at every command, so that
  // a picture replaced on the server shows at the next one ('no-cache'; 'no-store' would be
  // refused outright by Firefox's offline mode before the service worker could answer with its
  // copy). `signal` stops the request.
  function fetchResource(name, signal) {
    return fetch(name.split('/').map(encodeURIComponent).join('/'), { cache: 'no-cache', signal });
  }

  // How long a file may keep the program waiting: for the server's answer, and then for each
  // part of the file. A school's network that stalls must not hold the window's commands for
  // good, while a large picture on a slow line that keeps arriving still loads. The service
  // worker, where there is one, stops waiting for the answer sooner and gives its copy.
  const waitMs = 10000;

  // Resolves to {status: 'ok', bytes}, {status: 'missing'} (also when the server does not
  // answer in time), {status: 'tooLarge', size} (size -1: more than maxBytes arrived) or
  // {status: 'failed', reason}; never fails.
  async function fetchFile(name, maxBytes) {
    const stop = new AbortController();
    // Settles (as a failure) once nothing has come for waitMs: whatever is awaited races it.
    let timer = 0;
    const stalled = new Promise((resolve, reject) => {
      stop.signal.addEventListener('abort', () => reject(new Error(`nothing arrived for ${waitMs / 1000} seconds`)));
    });
    stalled.catch(() => {});
    const watch = () => {
      clearTimeout(timer);
      timer = setTimeout(() => stop.abort(), waitMs);
    };
    watch();
    try {
      return await readFile(name, maxBytes, stop.signal, stalled, watch);
    } finally {
      clearTimeout(timer);
    }
  }

  // Reads the file, `stalled` failing every wait once nothing has come for waitMs and `watch()`
  // starting that wait anew.
  async function readFile(name, maxBytes, signal, stalled, watch) {
    let response;
    try {
      response = await Promise.race([page.fetchResource(name, signal), stalled]);
    } catch (error) {
      return { status: 'missing' };
    }
    if (!response.ok)
      return { status: 'missing' };
    const announced = Number(response.headers.get('Content-Length'));
    if (announced > maxBytes) {
      if (response.body)
        // A server that breaks the connection meanwhile fails the cancelling too: that
        // changes nothing of the answer.
        response.body.cancel().catch(() => {});
      return { status: 'tooLarge', size: announced };
    }
    let reader = null;
    try {
      reader = response.body.getReader();
      const parts = [];
      let total = 0;
      for (;;) {
        watch();
        const chunk = await Promise.race([reader.read(), stalled]);
        if (chunk.done)
          break;
        const value = chunk.value;
        total += value.length;
        if (total > maxBytes) {
          reader.cancel().catch(() => {});
          return { status: 'tooLarge', size: -1 };
        }
        parts.push(value);
      }
      // A small file often arrives in one piece, which is then the file as it stands.
      if (parts.length === 1)
        return { status: 'ok', bytes: parts[0] };
      const bytes = new Uint8Array(total);
      let offset = 0;
      for (const part of parts) {
        bytes.set(part, offset);
        offset += part.length;
      }
      return { status: 'ok', bytes };
    } catch (error) {
      if (reader)
        reader.cancel().catch(() => {});
      return { status: 'failed', reason: error.message || String(error) };
    }
  }

  Object.assign(page, { fetchResource, fetchFile });
})(Module.page = Module.page || {});
