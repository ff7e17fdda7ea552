// The web version where schools put it: a folder on Debian's nginx that gets a new version
// while pupils hold the old one, and a network that stalls. In one engine (chromium or
// firefox; WebKit's driver starts MiniBrowser without the service workers of the session
// before), with a profile kept between browser starts as a pupil's browser keeps it, and the
// versions A, B and C that make_versions.sh built from this source (each with its own credit
// line; C's orbiterra.js differs from A's and B's):
//   - the plain update: A visited, then B copied over the folder as `cp -a` copies, every file of
//     both dated alike, as two builds of one commit are (nginx then gives the worker's file of
//     B the ETag and date of A's);
//   - an update that leaves a file older: A visited with an orbiterra.js dated a year back, as
//     rsync leaves a file it thinks unchanged, then C copied over;
//   - a visit during the copy: A visited, then C copied file by file in the order of their names
//     and the page visited before orbiterra.wasm has come, then the copy ended.
// After each, by the second visit at the latest, the new version runs and works, and its offline
// copy is that version whole: every program file in the worker's cache is that build's, and with
// the server gone the page starts from it. During the copy the old version goes on working.
// Then the network that stalls: a server that takes connections and never answers, and one
// that answers slowly but keeps sending.
//   node update_e2e.mjs ENGINE VERSIONS_FOLDER SCREENSHOT_FOLDER
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cp, mkdir, mkdtemp, readdir, readFile, rm, utimes, writeFile } from 'node:fs/promises';
import { createServer as createSocketServer } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { openEngine, recordStartup, serveFolder, stretched, waitFor } from './browser.mjs';
import { brokeOff, checker, finish } from './checks.mjs';
import { informationText, pictureOnScreen, planet, venusText } from './expected.mjs';
import { startNginx } from './nginx.mjs';

const [engine, versionsFolder, screenshotFolder] = process.argv.slice(2);
const work = await mkdtemp(path.join(os.tmpdir(), `orbiterra-update-${engine}-`));
const served = path.join(work, 'site');
await mkdir(screenshotFolder, { recursive: true });
const version = (name) => path.join(versionsFolder, name);
const creditLine = { A: 'Bilder: eigene Zeichnungen', B: 'Bilder: eigene Zeichnungen (B)', C: 'Bilder: eigene Zeichnungen (C)' };
const marsText = informationText(planet('Mars'));

const check = checker();

let server = null;
let port = 0;
async function serve() {
  server = await startNginx(served, path.join(work, 'nginx'), { port });
  port = server.port;
}
async function stopServing() {
  await server?.close();
  server = null;
}

// The program files the build's worker names, with their hashes.
async function programOf(name) {
  const worker = await readFile(path.join(version(name), 'orbiterra-sw.js'), 'utf8');
  return Object.fromEntries(Array.from(worker.matchAll(/'([\w.-]+)': '([0-9a-f]{64})'/g), (found) => [found[1], found[2]]));
}
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// Copies version NAME over the served folder: every file, dates kept (cp -a), or, with
// `stopBefore`, file by file in the order of their names until that one.
async function copyOver(name, { stopBefore = null, from = null } = {}) {
  const files = (await readdir(version(name))).sort();
  for (const file of files) {
    if (file === stopBefore)
      return;
    if (from && file < from)
      continue;
    await cp(path.join(version(name), file), path.join(served, file), { preserveTimestamps: true });
  }
}

let tab = null;
const profile = () => path.join(work, 'profile');
async function openBrowser() {
  tab = await openEngine(engine, { width: 1400, height: 900, profile: profile() });
}
async function closeBrowser() {
  await tab?.close();
  tab = null;
}

const poll = (fn, ...args) => tab.evaluate(fn, ...args).catch(() => false);
// The credit line, once the program has taken over the window (it gives the line its width).
const runningCreditLine = () => poll(() => {
  const label = Array.from(document.querySelectorAll('.orbiterra-label')).find((element) => element.textContent.startsWith('Bilder'));
  return label && !['', '0px'].includes(label.style.width) && label.textContent;
});
// (Each visit's start-up is the measure by which the waits stretch on a busy machine.)
async function visit() {
  const begun = Date.now();
  await tab.goto(`${server ? server.url : `http://127.0.0.1:${port}`}/orbiterra.html`);
  const running = await waitFor('the program to run', runningCreditLine, stretched(30000));
  recordStartup(Date.now() - begun);
  return running;
}
function key(bar, command) {
  const keys = ['F10', ...Array(bar).fill('ArrowRight'), 'ArrowDown', ...Array(command).fill('ArrowDown'), 'Enter'];
  return tab.keys(keys);
}
const memoText = () => poll(() => document.querySelector('.orbiterra-memo').value);
// Whether the memo holds the text (given with CR LF line breaks, as the program writes it).
const memoHolds = async (text) => (await memoText()) === text.replace(/\r\n/g, '\n');
const labelText = () => poll(() => document.querySelector('.orbiterra-label').textContent);
const dialogText = () => poll(() => document.querySelector('[role="alertdialog"] .orbiterra-dialog-text')?.textContent ?? null);
// The picture FILE of the served folder on the screen, as Bild shows it.
const pictureIsShown = (file, timeoutMs) => waitFor(`${file} on the screen`,
  () => pictureOnScreen(tab, path.join(served, file)).catch(() => false), timeoutMs);

// The address the page registers the worker of version NAME under: named after its contents.
const workerOf = async (name) => `orbiterra-sw.js?build=${sha256(await readFile(path.join(version(name), 'orbiterra-sw.js'))).slice(0, 16)}`;
// Waits until the worker of version NAME controls the page, with nothing else being installed
// and only its own cache left.
const workerOfVersion = async (name) => {
  const address = await workerOf(name);
  return waitFor(`${name}'s service worker`, () => poll(async (address) => {
    const registrations = await navigator.serviceWorker.getRegistrations();
    const registration = registrations[0];
    return registrations.length === 1 && !registration.installing && !registration.waiting
      && registration.active?.scriptURL.endsWith(`/${address}`)
      && navigator.serviceWorker.controller?.scriptURL === registration.active.scriptURL
      && (await caches.keys()).length === 1;
  }, address), stretched(60000));
};
// Waits until the worker has fetched FILE from the server and nothing is being installed.
const installTried = (file) => waitFor(`the worker to fetch ${file}`, async () => (await server.requests()).includes(`/${file}`)
  && poll(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && !registration.installing && !registration.waiting;
  }), stretched(60000));

// The worker's caches: for each, every file's hash.
const cachedFiles = () => tab.evaluate(async () => {
  const hex = (bytes) => Array.from(new Uint8Array(bytes), (byte) => byte.toString(16).padStart(2, '0')).join('');
  const found = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    found[name] = {};
    for (const request of await cache.keys()) {
      const response = await cache.match(request);
      found[name][new URL(request.url).pathname.slice(1)] = hex(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
    }
  }
  return found;
});
async function cacheIsWhole(name) {
  const expected = await programOf(name);
  const caches = await cachedFiles();
  assert.equal(Object.keys(caches).length, 1, `the worker keeps one cache, not ${Object.keys(caches).join(', ')}`);
  const files = Object.values(caches)[0];
  for (const [file, hash] of Object.entries(expected))
    assert.equal(files[file], hash, `the cache's ${file} is ${name}'s`);
}

// The version the page runs: its credit line, and Information works.
async function runs(name) {
  assert.equal(await runningCreditLine(), creditLine[name]);
  await key(0, 0);
  await waitFor('Mars\' information', () => memoHolds(marsText));
}

// Starts afresh: version A served and visited once, its worker settled, the browser ended.
async function visitedOnce(prepare = async () => {}) {
  await closeBrowser();
  await rm(profile(), { recursive: true, force: true });
  await rm(served, { recursive: true, force: true });
  await cp(version('A'), served, { recursive: true, preserveTimestamps: true });
  await prepare();
  await openBrowser();
  assert.equal(await visit(), creditLine.A);
  await workerOfVersion('A');
  await cacheIsWhole('A');
  await closeBrowser();
}

// After an update to NAME: the browser started again, two visits, and then the new version
// runs, works and is kept whole; with the server gone, a new start runs it from the copy.
async function updatedTo(name, what) {
  await openBrowser();
  await visit();
  await check(`${what}: the first visit brings ${name}'s service worker`, () => workerOfVersion(name));
  await visit();
  await check(`${what}: by the second visit ${name} runs and works`, () => runs(name));
  await tab.screenshot().then((shot) => writeFile(path.join(screenshotFolder, `web-update-${engine}-${name}-${what.replace(/\W+/g, '-')}.png`), shot));
  await check(`${what}: the worker keeps ${name} whole`, () => cacheIsWhole(name));
  await closeBrowser();
  await stopServing();
  await openBrowser();
  await check(`${what}: with the server gone, ${name} starts from its copy and works`, async () => {
    await visit();
    await runs(name);
  });
  await closeBrowser();
  await serve();
}

try {
  await mkdir(served);
  await serve();

  console.log(`== ${engine}: B copied over A, both dated alike`);
  const commitTime = new Date('2026-12-01T12:00:00Z');
  const dateAlike = async () => {
    for (const file of await readdir(served))
      await utimes(path.join(served, file), commitTime, commitTime);
  };
  const workerTag = async () => (await fetch(`${server.url}/orbiterra-sw.js`, { method: 'HEAD' })).headers.get('ETag');
  await visitedOnce(dateAlike);
  const tagOfA = await workerTag();
  await copyOver('B');
  await dateAlike();
  await check('nginx gives B\'s worker the ETag of A\'s', async () => assert.equal(await workerTag(), tagOfA));
  await updatedTo('B', 'the plain update');

  console.log(`== ${engine}: C copied over A, whose orbiterra.js the browser has kept by guesswork`);
  const yearAgo = new Date(Date.now() - 365 * 24 * 3600 * 1000);
  await visitedOnce(() => utimes(path.join(served, 'orbiterra.js'), yearAgo, yearAgo));
  await copyOver('C');
  await updatedTo('C', 'an older file left');

  console.log(`== ${engine}: a visit while C is copied over A in the order of the names`);
  await visitedOnce();
  await copyOver('C', { stopBefore: 'orbiterra.wasm' });
  await openBrowser();
  await check('during the copy, C\'s worker fails to install, and A goes on working', async () => {
    await server.requests();
    await visit();
    await installTried('orbiterra.wasm');
    await visit();
    await runs('A');
    await workerOfVersion('A');
    await cacheIsWhole('A');
  });
  await closeBrowser();
  await copyOver('C', { from: 'orbiterra.wasm' });
  await updatedTo('C', 'a visit during the copy');

  console.log(`== ${engine}: a network that stalls`);
  // The page and the worker of C are there; the server is replaced by one that takes every
  // connection and never answers.
  await openBrowser();
  await visit();
  await workerOfVersion('C');
  await stopServing();
  const held = [];
  const stalled = createSocketServer((socket) => held.push(socket));
  await new Promise((resolve) => stalled.listen(port, '127.0.0.1', resolve));
  try {
    await visit();
    await key(1, 1);
    await check('Saturn > Bild shows the copy the worker kept', async () => {
      await pictureIsShown('saturn.png', 20000);
      assert.equal(await labelText(), 'Saturn');
    });
    await key(2, 1);
    await key(4, 0);
    await check('Jupiter > Bild ends with its copy too, and Venus > Information, chosen meanwhile, runs after it', async () => {
      await waitFor('Venus\' information', () => memoHolds(venusText), stretched(30000));
      assert.equal(await labelText(), 'Jupiter');
      assert.equal(await dialogText(), null);
    });
    // A picture the worker has no copy of: the usual error for a file that cannot be opened.
    await tab.evaluate(async () => {
      for (const name of await caches.keys())
        await (await caches.open(name)).delete('uranus.png');
    });
    await key(3, 1);
    await check('Uranus > Bild without a copy ends in the error dialog for a file that cannot be opened', async () => {
      assert.match(await waitFor('the dialog', dialogText, stretched(30000)), /^Unable to open file "uranus\.png"\.\r?\n/);
    });
    await tab.keys(['Enter']);
    await check('OK closes it, and the window goes on', async () => {
      await waitFor('the dialog to close', async () => (await dialogText()) === null);
      await key(0, 0);
      await waitFor('Mars\' information', () => memoHolds(marsText));
      assert.equal(await labelText(), 'Uranus');
    });
  } finally {
    held.forEach((socket) => socket.destroy());
    await new Promise((resolve) => stalled.close(resolve));
  }

  // A slow line that keeps answering: the picture arrives in parts, a second apart, over more
  // time than either wait allows for a silence.
  const jupiter = await readFile(path.join(served, 'jupiter.png'));
  const parts = 12;
  const slow = await serveFolder(served, {
    '/jupiter.png': async (request, response) => {
      response.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': jupiter.length, 'Cache-Control': 'no-cache' });
      const size = Math.ceil(jupiter.length / parts);
      for (let start = 0; start < jupiter.length; start += size) {
        response.write(jupiter.subarray(start, start + size));
        await new Promise((resolve) => setTimeout(resolve, 1000));
      }
      response.end();
    },
  }, () => null, { port });
  try {
    await key(2, 1);
    await check(`Jupiter > Bild on a slow line loads the picture sent in ${parts} parts a second apart`, async () => {
      await pictureIsShown('jupiter.png', stretched(60000));
      assert.equal(await labelText(), 'Jupiter');
      assert.equal(await dialogText(), null);
    });
  } finally {
    await slow.close();
  }
} catch (error) {
  brokeOff(error);
} finally {
  await closeBrowser().catch(() => {});
  await stopServing().catch(() => {});
  await rm(work, { recursive: true, force: true });
}
finish();
