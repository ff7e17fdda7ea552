// What the web version's tests and benchmarks share: a static file server for a folder on
// loopback, and Debian's chromium, headless, driven through the DevTools protocol by
// playwright-core (which downloads no browser of its own).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { chromium } from 'playwright-core';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
};

// Serves the files of `folder`, and `pages` (address -> HTML, or a function that answers the
// request itself) on top; resolves to {url, close()}. Every answer says no-store, unless
// `options.cacheable`: then the browser may keep it for an hour. `hold(address)`, when given, may return a promise
// that the answer waits for, to make a slow server.
export async function serveFolder(folder, pages = {}, hold = () => null, options = {}) {
  const root = path.resolve(folder);
  const caching = options.cacheable ? 'max-age=3600' : 'no-store';
  const server = createServer(async (request, response) => {
    const address = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    await hold(address);
    if (typeof pages[address] === 'function') {
      pages[address](request, response);
      return;
    }
    if (pages[address] !== undefined) {
      response.writeHead(200, { 'Content-Type': types['.html'], 'Cache-Control': caching });
      response.end(pages[address]);
      return;
    }
    const file = path.join(root, path.normalize(address));
    try {
      if (!file.startsWith(root + path.sep) || !(await stat(file)).isFile())
        throw new Error('not a file');
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': caching,
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

// Debian's chromium, headless, with a fresh profile and nothing that reaches the network.
export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--font-render-hinting=none',
    ],
  });
}

// How long the slowest start of the program took, in milliseconds: the measure of this
// machine's speed, by which every deadline is stretched.
let startupMs = 0;
export function recordStartup(ms) { startupMs = Math.max(startupMs, ms); }

// A deadline of `ms` for this machine: where the program starts within 2 seconds it is `ms`;
// on a slower machine it grows with the start-up time, up to 10 times `ms`.
export function stretched(ms) {
  return ms * Math.min(Math.max(startupMs, 2000), 20000) / 2000;
}

// Waits for `condition` (a function returning a truthy value or a promise of one) with a
// deadline; resolves to the value, or fails with `what` when the deadline passes.
export async function waitFor(what, condition, timeoutMs = stretched(20000)) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await condition();
    if (value)
      return value;
    if (Date.now() > deadline)
      throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}
