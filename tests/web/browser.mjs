// What the web version's tests and benchmarks share: a static file server for a folder on
// loopback, deadlines, and the three browser engines Debian has, driven by puppeteer-core
// (which downloads no browser of its own) or, for WebKit, by its own WebDriver:
//   launchChromium()  Debian's chromium, headless, as a puppeteer Browser, for the tests that
//                     use what only the DevTools protocol offers
//   openEngine(name)  chromium, firefox or webkit behind the same few calls, for the tests and
//                     benchmarks that run in all of them
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdir, mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { createServer as createSocketServer } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { expected } from './expected.mjs';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
};

// The Content-Security-Policy of a strict web server: the web version must need no exception
// to it.
export const strictPolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; base-uri 'none'";

// What the browsers reported against that policy to every server that sends it, one line each.
export const policyViolations = [];
const violationAddress = '/policy-violation';

// Serves the files of `folder`, and `pages` (address -> HTML, or a function that answers the
// request itself) on top; resolves to {url, close()}. Every answer says no-store, unless
// `options.cacheable`: then the browser may keep it for an hour. `hold(address)`, when given, may return a promise
// that the answer waits for, to make a slow server. With `options.policy` every page and script
// comes with the strict policy above, and the browser's reports of what it stopped go to
// policyViolations. `options.port` names the port, where the origin must stay that of a server
// before it; otherwise any free one is taken.
export async function serveFolder(folder, pages = {}, hold = () => null, options = {}) {
  const root = path.resolve(folder);
  const caching = options.cacheable ? 'max-age=3600' : 'no-store';
  const policy = options.policy ? { 'Content-Security-Policy': `${strictPolicy}; report-uri ${violationAddress}` } : {};
  const server = createServer(async (request, response) => {
    const address = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (options.policy && address === violationAddress && request.method === 'POST') {
      const parts = [];
      for await (const part of request)
        parts.push(part);
      const report = JSON.parse(Buffer.concat(parts).toString())['csp-report'] ?? {};
      policyViolations.push(`${report['effective-directive'] ?? report['violated-directive']} stopped `
        + `${report['blocked-uri'] || 'something'} in ${report['document-uri']}`
        + `${report['source-file'] ? ` (${report['source-file']}:${report['line-number']})` : ''}`);
      response.writeHead(204);
      response.end();
      return;
    }
    await hold(address);
    if (typeof pages[address] === 'function') {
      pages[address](request, response);
      return;
    }
    if (pages[address] !== undefined) {
      response.writeHead(200, { 'Content-Type': types['.html'], 'Cache-Control': caching, ...policy });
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
        ...policy,
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain', ...policy });
      response.end('not found');
    }
  });
  await new Promise((resolve, reject) => { server.on('error', reject); server.listen(options.port ?? 0, '127.0.0.1', resolve); });
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

const executables = {
  chromium: process.env.CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.FIREFOX || '/usr/bin/firefox-esr',
  minibrowser: process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
};

// Nothing that reaches the network beyond the test's own server. Chromium's sandbox refuses to
// start as root, so only root goes without it.
const chromiumArguments = ['--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--font-render-hinting=none',
  ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];

// Debian's chromium, headless, with a fresh profile of its own, which close() removes.
export function launchChromium({ userDataDir, env } = {}) {
  return puppeteer.launch({
    browser: 'chrome',
    executablePath: executables.chromium,
    headless: true,
    userDataDir,
    env: env && { ...process.env, ...env },
    args: chromiumArguments,
  });
}

// How long the slowest start of the program took, in milliseconds: the measure of this
// machine's speed, by which every deadline is stretched.
let startupMs = 0;
export function recordStartup(ms) { startupMs = Math.max(startupMs, ms); }

// A deadline of `ms` for this machine, by the rule of tests/expected.json's "deadlines": where
// the program starts within 2 seconds it is `ms`; on a slower machine it grows with the
// start-up time, up to 10 times `ms`.
const { startMs, slowestMs } = expected.deadlines;
export function stretched(ms) {
  return ms * Math.min(Math.max(startupMs, startMs), slowestMs) / startMs;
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

// The three engines behind the same few calls, for the tests that run in all of them:
// Chromium (over the DevTools protocol), Firefox ESR (over WebDriver BiDi) and WebKitGTK (its
// WebDriver, WebKitWebDriver, driving MiniBrowser on the X display the caller gives it).
//
//   const tab = await openEngine('firefox', { width: 1400, height: 900, env });
//   await tab.goto(url); await tab.keys(['F10', 'ArrowDown', 'Enter']);
//   await tab.evaluate((a, b) => a + b, 1, 2); await tab.screenshot(); tab.problems(); await tab.close();
//
// env: variables for the browser's process (a fontconfig file, say). problems() resolves to the
// console errors and uncaught errors the page has reported since the last call: for WebKit,
// whose driver has no log, those after each goto() (a listener is put in the page then).
export const engines = ['chromium', 'firefox', 'webkit'];

//
// profile: a folder for the browser's profile, kept when it closes, so that a browser opened on
// it again finds its caches and service workers as a pupil's browser would; without it, each
// browser gets a fresh one, removed when it closes.
// forcedColors: the pages in forced colours, as with a contrast theme of Windows: Chromium
// emulates it, Firefox is told to use the system's colours always; WebKit's driver can do
// neither (openEngine fails).
export async function openEngine(engine, { width = 1400, height = 900, env = {}, profile: kept = null, forcedColors = false } = {}) {
  if (forcedColors && engine === 'webkit')
    throw new Error('WebKit\'s driver cannot show a page in forced colours');
  const profile = kept ?? await mkdtemp(path.join(os.tmpdir(), `orbiterra-${engine}-`));
  await mkdir(profile, { recursive: true });
  // The browser's last writes into its folders may still arrive while they are removed.
  const removeProfile = () => (kept ? Promise.resolve() : rm(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 }));
  try {
    const tab = engine === 'webkit' ? await openWebKit(profile, width, height, env)
      : await openWithPuppeteer(engine, profile, width, height, env, forcedColors);
    const close = tab.close;
    return { ...tab, close: async () => { await close(); await removeProfile(); } };
  } catch (error) {
    await removeProfile();
    throw error;
  }
}

// A function and its arguments as one expression, for both kinds of driver.
const call = (fn, args) => `(${fn.toString()})(...${JSON.stringify(args)})`;

async function openWithPuppeteer(engine, profile, width, height, env, forcedColors) {
  const browser = engine === 'chromium' ? await launchChromium({ userDataDir: profile, env })
    : await puppeteer.launch({
      browser: 'firefox',
      executablePath: executables.firefox,
      headless: true,
      userDataDir: profile,
      env: { ...process.env, ...env },
      extraPrefsFirefox: { 'network.proxy.type': 0, 'app.update.enabled': false,
        ...(forcedColors ? { 'browser.display.document_color_use': 2 } : {}) },
    });
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  if (forcedColors && engine === 'chromium') {
    // (puppeteer's own call knows no forced-colors: Chromium's protocol does.)
    const session = await page.createCDPSession();
    await session.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
  }
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error.message ?? error)));
  page.on('console', (message) => {
    // The browser's own lines on failed loads are what some checks provoke.
    if (message.type() === 'error' && !/^Failed to load resource/.test(message.text()))
      problems.push(message.text());
  });
  return {
    engine,
    goto: (url) => page.goto(url, { waitUntil: 'domcontentloaded' }),
    evaluate: (fn, ...args) => page.evaluate(call(fn, args)),
    keys: async (names) => { for (const name of names) await page.keyboard.press(name); },
    click: (x, y) => page.mouse.click(x, y),
    screenshot: async () => Buffer.from(await page.screenshot()),
    // The browser's emulation of being offline, for the page (its service worker stays online).
    setOffline: async (offline) => { await page.setOfflineMode(offline); return true; },
    problems: async () => problems.splice(0),
    close: () => browser.close(),
  };
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createSocketServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => { const { port } = server.address(); server.close(() => resolve(port)); });
  });
}

// WebDriver's codes for the keys the tests press.
const webDriverKeys = {
  F10: '\uE03A', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Enter: '\uE007',
  Escape: '\uE00C', Tab: '\uE004', End: '\uE010', Home: '\uE011',
};

async function openWebKit(profile, width, height, env) {
  const port = await freePort();
  // MiniBrowser keeps service workers and caches between sessions in these folders, and without
  // a shader cache of its own its frames lag by seconds.
  await mkdir(path.join(profile, 'mesa'), { recursive: true });
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    stdio: ['ignore', 'ignore', 'pipe'],
    env: { ...process.env, ...env, XDG_DATA_HOME: profile, XDG_CACHE_HOME: profile, XDG_CONFIG_HOME: profile,
      MESA_SHADER_CACHE_DIR: path.join(profile, 'mesa') },
  });
  const ended = new Promise((resolve) => driver.on('exit', resolve));
  // The browser's own complaints, but for Mesa's about a cache folder removed as it ends.
  driver.stderr.on('data', (text) => {
    const lines = String(text).split('\n').filter((line) => line && !/for shader cache/.test(line));
    if (lines.length)
      process.stderr.write(`${lines.join('\n')}\n`);
  });
  const base = `http://127.0.0.1:${port}`;
  const request = async (method, address, body) => {
    const response = await fetch(`${base}${address}`, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (answer.value && answer.value.error)
      throw new Error(`WebKitWebDriver: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  };
  // The driver listens a moment after it starts.
  let session = null;
  for (const started = Date.now(); !session;) {
    try {
      session = await request('POST', '/session', { capabilities: { alwaysMatch: {
        // Its own wait for a page to load may never end on a complete page: the tests wait for
        // what they need instead.
        pageLoadStrategy: 'none',
        'webkitgtk:browserOptions': { binary: executables.minibrowser, args: ['--automation'] },
      } } });
    } catch (error) {
      if (Date.now() - started > 30000 || driver.exitCode !== null)
        throw new Error(`WebKitWebDriver did not start a session: ${error.message}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const at = (address) => `/session/${session.sessionId}${address}`;
  // The viewport is what lies inside the window: the window grows by the difference.
  await request('POST', at('/window/rect'), { width, height });
  const inner = await request('POST', at('/execute/sync'), { script: 'return [innerWidth, innerHeight]', args: [] });
  await request('POST', at('/window/rect'), { width: 2 * width - inner[0], height: 2 * height - inner[1] });

  const evaluate = async (fn, ...args) => {
    const answer = await request('POST', at('/execute/async'), {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => ${call(fn, args)}).then((value) => done({ value }), (error) => done({ error: String(error && error.message || error) }));`,
      args: [],
    });
    if (answer && answer.error !== undefined)
      throw new Error(answer.error);
    return answer ? answer.value : undefined;
  };
  const listen = () => evaluate(() => {
    if (window.orbiterraProblems)
      return;
    window.orbiterraProblems = [];
    addEventListener('error', (event) => window.orbiterraProblems.push(String(event.message)));
    addEventListener('unhandledrejection', (event) => window.orbiterraProblems.push(String(event.reason)));
    const error = console.error;
    console.error = (...parts) => { window.orbiterraProblems.push(parts.join(' ')); error(...parts); };
  });
  const problems = [];
  const collect = async () => {
    try {
      problems.push(...await evaluate(() => (window.orbiterraProblems || []).splice(0)));
    } catch {
      // A page on its way elsewhere.
    }
  };
  return {
    engine: 'webkit',
    goto: async (url) => {
      await collect();
      // The page before is marked: the driver may answer before the new one has replaced it,
      // and a reading of the old page (a program that runs, say) is not the new one's.
      await evaluate(() => { window.orbiterraLeft = true; }).catch(() => {});
      await request('POST', at('/url'), { url });
      // Once the document is parsed, the listener goes in; a page that moves on meanwhile (the
      // engine's errors say the frame went away) is waited for again.
      for (const started = Date.now(); ;) {
        try {
          if (await evaluate(() => !window.orbiterraLeft && document.readyState !== 'loading')) {
            await listen();
            break;
          }
        } catch {
          // on its way
        }
        if (Date.now() - started > 30000)
          throw new Error(`${url} did not load`);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    },
    evaluate,
    keys: (names) => request('POST', at('/actions'), { actions: [{
      type: 'key', id: 'keyboard',
      actions: names.flatMap((name) => [{ type: 'keyDown', value: webDriverKeys[name] ?? name },
        { type: 'keyUp', value: webDriverKeys[name] ?? name }]),
    }] }),
    click: (x, y) => request('POST', at('/actions'), { actions: [{
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
        { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
    }] }),
    // MiniBrowser's screenshot may show a frame from before the last change: two frames on.
    screenshot: async () => {
      await evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      return Buffer.from(await request('GET', at('/screenshot')), 'base64');
    },
    // WebKit's driver cannot take a page offline.
    setOffline: async () => false,
    problems: async () => { await collect(); return problems.splice(0); },
    close: async () => {
      await request('DELETE', at('')).catch(() => {});
      driver.kill();
      await ended;
    },
  };
}
