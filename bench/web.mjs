// The web version in headless chromium, each figure against a baseline run alternately with it
// in the same browser; a ratio is the median of the pair ratios. Both pages load their code
// from an external script and are timed from inside the page, the same way.
//   - painted: from the start of navigation to the browser's first contentful paint, which is
//     the window's, against a page whose script builds a window of the same elements with plain
//     JavaScript;
//   - ready: to the frame that shows the answer to the first command (Venus > Information,
//     clicked the moment the window has painted), against the same page's click handler;
//   - both cold (a new browser context: nothing cached, the program compiled from scratch) and
//     warm (the second load in one context, with the browser's caches, for Orbiterra also its
//     service worker);
//   - what the browser transfers for the program: the .wasm and the .js, compressed with gzip.
// Then painted and ready in Firefox and WebKit, each against the same baseline page in the same
// engine: cold is a new browser with a new profile, warm the second load in it; as many pairs as
// in Chromium, since five moved the ratios by more than a change of the page did. WebKit needs
// an X display (scripts/bench.sh gives one).
// Last, in all three engines, the Bild command from the keyboard, from the Return that chooses
// it to the frame that shows the picture, against the baseline page's own menu, chosen with the
// same keys, which fetches the same file as Orbiterra does, decodes it with the browser's calls
// and draws it: both under a service worker (Orbiterra's, and one that passes every request
// on), and both from a server that offers none. A command takes less than a frame, so where in
// the frame its Return falls moves it by up to a frame: each starts at a random point of one,
// and Bild takes three times as many pairs as the other figures.
// The goals are ratios: painted 1.2, ready 2.0, Bild 1.3; the transfer 120 KiB.
//
//   node bench/web.mjs SITE_FOLDER
// (BENCH_PAIRS=N takes N pairs for every figure, for a quick look; what it measures is then
// rougher. BENCH_ENGINES=firefox,webkit measures only in those engines.) What it is doing goes
// to stderr as it goes.
import { readFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchChromium, openEngine, serveFolder } from '../tests/web/browser.mjs';
import { loadUntil, median, watch, withFirstScript } from './web_timing.mjs';

const site = process.argv[2];
const pairs = Number(process.env.BENCH_PAIRS) || 11;
const measuredEngines = (process.env.BENCH_ENGINES || 'chromium,firefox,webkit').split(',');
const progress = (what) => process.stderr.write(`bench/web.mjs: ${what}\n`);
const rows = [];
const row = (...cells) => rows.push(cells);

// The window of the same size, title and menu bar, put on the page by a plain script that
// answers Information into its text box and Bild with the picture, chosen with the mouse or as
// in Orbiterra from the keyboard: F10 takes the menu bar, the arrows walk it, Return chooses.
// With ?worker in its address it registers a service worker that passes every request on.
const baselinePage = `<!DOCTYPE html><meta charset="utf-8"><title>Orbiterra</title>
<body style="margin:0;background:#dde3ea"><script src="baseline.js"></script>`;
const baselineScript = `
const root = document.createElement('section');
root.style.cssText = 'position:absolute;left:607px;top:40px;width:712px;border:1px solid #6b7280;background:#f0f0f0;font:13px sans-serif';
root.innerHTML = '<div style="height:30px;background:#1f4e8c;color:#fff">Orbiterra</div>'
  + '<ul role="menubar" style="display:flex;margin:0;padding:0;list-style:none">'
  + ['Mars', 'Saturn', 'Jupiter', 'Uranus', 'Venus', 'Beenden'].map((c) => '<li><button role="menuitem">' + c
    + '</button><ul role="menu" hidden><li><button role="menuitem">Information</button></li>'
    + '<li><button role="menuitem">Bild</button></li></ul></li>').join('')
  + '</ul><div style="position:relative;height:439px"><textarea readonly style="position:absolute;left:40px;top:40px;width:461px;height:128px"></textarea>'
  + '<span style="position:absolute;left:80px;top:207px;font:bold 23px sans-serif"></span>'
  + '<canvas style="position:absolute;left:40px;top:240px"></canvas></div>';
root.className = 'orbiterra-window';
const bar = Array.from(root.querySelectorAll('[role="menubar"] > li'));
async function show(planet) {
  const response = await fetch(planet.toLowerCase() + '.png', { cache: 'no-cache' });
  const bitmap = await createImageBitmap(await response.blob(), { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
  const canvas = root.querySelector('canvas');
  canvas.width = bitmap.width;
  canvas.height = bitmap.height;
  canvas.getContext('2d').drawImage(bitmap, 0, 0);
  root.querySelector('span').textContent = planet;
  requestAnimationFrame(() => { window.shownAt = performance.now(); });
}
root.addEventListener('click', (event) => {
  const planet = event.target.closest('[role="menubar"] > li')?.firstElementChild.textContent;
  if (event.target.textContent === 'Information')
    root.querySelector('textarea').value = 'Durchmesser: 12103 km';
  else if (event.target.textContent === 'Bild')
    show(planet);
});
let barIndex = -1;
let entryIndex = -1;
document.addEventListener('keydown', (event) => {
  const menu = barIndex >= 0 ? bar[barIndex].querySelector('[role="menu"]') : null;
  if (event.key === 'F10') {
    barIndex = 0;
    entryIndex = -1;
    bar[0].firstElementChild.focus();
  } else if (barIndex < 0) {
    return;
  } else if (event.key === 'ArrowRight' && entryIndex < 0) {
    barIndex = (barIndex + 1) % bar.length;
    bar[barIndex].firstElementChild.focus();
  } else if (event.key === 'ArrowDown' && menu) {
    menu.hidden = false;
    entryIndex = Math.min(entryIndex + 1, menu.children.length - 1);
    menu.children[entryIndex].firstElementChild.focus();
  } else if (event.key === 'Enter' && menu && entryIndex >= 0) {
    const entry = menu.children[entryIndex].firstElementChild;
    menu.hidden = true;
    barIndex = entryIndex = -1;
    entry.click();
  } else {
    return;
  }
  event.preventDefault();
});
document.body.appendChild(root);
root.dataset.shown = 'true';
if (location.search === '?worker' && 'serviceWorker' in navigator)
  navigator.serviceWorker.register('baseline-sw.js').catch(() => {});`;
const baselineWorker = `self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (event) => event.respondWith(fetch(event.request)));`;

const orbiterraPage = await readFile(path.join(site, 'orbiterra.html'), 'utf8');
const script = (text) => (request, response) => {
  response.writeHead(200, { 'Content-Type': 'text/javascript; charset=utf-8', 'Cache-Control': 'max-age=3600' });
  response.end(text);
};
const pages = {
  '/baseline.html': baselinePage,
  '/baseline.js': script(baselineScript),
  '/baseline-sw.js': script(baselineWorker),
  // The two pages with the watch as their first script, for Firefox and WebKit.
  '/timed-orbiterra.html': withFirstScript(orbiterraPage, watch),
  '/timed-baseline.html': withFirstScript(baselinePage, watch),
};
const server = await serveFolder(site, pages, () => null, { cacheable: true });
// The same pages from a server that offers no service worker.
const notFound = (request, response) => {
  response.writeHead(404, { 'Content-Type': 'text/plain' });
  response.end('not found');
};
const serverWithoutWorker = await serveFolder(site,
  { ...pages, '/orbiterra-sw.js': notFound, '/baseline-sw.js': notFound }, () => null, { cacheable: true });
const browser = measuredEngines.includes('chromium') ? await launchChromium() : null;
if (browser) try {
  // Loads the page in `context` and resolves to [painted, ready] in ms from navigation.
  const load = async (context, address) => {
    const page = await context.newPage();
    await page.setViewport({ width: 1400, height: 800 });
    await page.evaluateOnNewDocument(watch);
    await page.goto(`${server.url}${address}`);
    const times = await page.evaluate(() => new Promise((resolve) => {
      const wait = () => (window.readyAt && window.paintedAt ? resolve([window.paintedAt, window.readyAt]) : requestAnimationFrame(wait));
      wait();
    }));
    // The warm load comes once the service worker has stored the program.
    await page.evaluate(() => (document.querySelector('link[rel="manifest"]') ? navigator.serviceWorker.ready.then(() => true) : true));
    await page.close();
    return times;
  };
  progress('chromium: painted and ready');
  const measured = { cold: { ours: [], base: [] }, warm: { ours: [], base: [] } };
  for (let i = 0; i < pairs; i += 1) {
    for (const [side, address] of [['ours', '/orbiterra.html'], ['base', '/baseline.html']]) {
      const context = await browser.createBrowserContext();
      measured.cold[side].push(await load(context, address));
      measured.warm[side].push(await load(context, address));
      await context.close();
    }
  }
  for (const kind of ['cold', 'warm']) {
    const { ours, base } = measured[kind];
    for (const [index, name] of [[0, 'painted'], [1, 'ready']]) {
      row(`${name} window, ${kind} (ms)`, median(ours.map((t) => t[index])), median(base.map((t) => t[index])),
        median(ours.map((t, i) => t[index] / base[i][index])));
    }
  }

} finally {
  await browser.close();
}

// Painted and ready in the other engines: [painted, ready] in ms of one load of `address`.
const engineRows = [];
const timedLoad = async (tab, address) => {
  const times = await loadUntil(tab, `${server.url}${address}`,
    () => (window.readyAt && window.paintedAt ? [window.paintedAt, window.readyAt] : null));
  await tab.evaluate(() => (document.querySelector('link[rel="manifest"]') ? navigator.serviceWorker.ready.then(() => true) : true));
  return times;
};
for (const engine of ['firefox', 'webkit'].filter((name) => measuredEngines.includes(name))) {
  progress(`${engine}: painted and ready`);
  const measured = { cold: { ours: [], base: [] }, warm: { ours: [], base: [] } };
  for (let i = 0; i < pairs; i += 1) {
    for (const [side, address] of [['ours', '/timed-orbiterra.html'], ['base', '/timed-baseline.html']]) {
      const tab = await openEngine(engine, { width: 1400, height: 800 });
      try {
        measured.cold[side].push(await timedLoad(tab, address));
        measured.warm[side].push(await timedLoad(tab, address));
      } finally {
        await tab.close();
      }
    }
  }
  for (const kind of ['cold', 'warm']) {
    const { ours, base } = measured[kind];
    for (const [index, name] of [[0, 'painted'], [1, 'ready']]) {
      engineRows.push([`${engine}: ${name} window, ${kind} (ms)`, median(ours.map((t) => t[index])),
        median(base.map((t) => t[index])), median(ours.map((t, i) => t[index] / base[i][index]))]);
    }
  }
}

// The Bild command in `tab`, from the keyboard: ms from the Return to the frame with the picture.
// The menu is opened first; its Return is pressed at a random moment of a frame.
const bildKeys = (bar) => ['F10', ...Array(bar).fill('ArrowRight'), 'ArrowDown', 'ArrowDown'];
const timedBild = async (tab, bar) => {
  await tab.evaluate(() => { window.shownAt = undefined; });
  await tab.keys(bildKeys(bar));
  await new Promise((resolve) => setTimeout(resolve, Math.random() * 17));
  await tab.keys(['Enter']);
  const deadline = Date.now() + 30000;
  for (;;) {
    const took = await tab.evaluate(() => window.shownAt && window.chosenAt && window.shownAt - window.chosenAt);
    if (took)
      return took;
    if (Date.now() > deadline)
      throw new Error('no picture within 30 s');
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
};
// Opens `address` in a browser of its own, ready for timedBild: the page ready to answer (and,
// where it registers a service worker, under it), the Return noted as it is pressed and, in
// Orbiterra, the frame after the picture is given to the page.
const bildTab = async (engine, url, underWorker) => {
  const tab = await openEngine(engine, { width: 1400, height: 800 });
  const ready = () => (document.querySelector('.orbiterra-window[data-shown="true"]') !== null
    && (typeof Module !== 'object' || Array.from(document.querySelectorAll('.orbiterra-label'))
      .some((label) => !['', '0px'].includes(label.style.width)))) || null;
  const controlled = () => tab.evaluate(() => navigator.serviceWorker?.controller !== null
    && navigator.serviceWorker?.controller !== undefined);
  for (let load = 0; ; load += 1) {
    await loadUntil(tab, url, ready);
    if (!underWorker || await controlled())
      break;
    if (load === 5)
      throw new Error(`${url} came under no service worker in ${engine}`);
    // The worker is installed once the page is ready; the next load is under it.
    await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  }
  await tab.evaluate(() => {
    document.addEventListener('keydown', (event) => {
      if (event.key === 'Enter')
        window.chosenAt = performance.now();
    }, true);
    if (typeof Module === 'object') {
      const show = Module.page.setPicture;
      Module.page.setPicture = (...args) => {
        show(...args);
        requestAnimationFrame(() => { window.shownAt = performance.now(); });
      };
    }
  });
  return tab;
};
for (const engine of measuredEngines) {
  for (const [how, source, underWorker] of [['under a service worker', server, true], ['without one', serverWithoutWorker, false]]) {
    progress(`${engine}: Bild ${how}`);
    const ours = await bildTab(engine, `${source.url}/orbiterra.html`, underWorker);
    const base = await bildTab(engine, `${source.url}/baseline.html${underWorker ? '?worker' : ''}`, underWorker);
    try {
      const command = [];
      const plain = [];
      for (let i = -1; i < 3 * pairs; i += 1) {
        // Saturn and Jupiter in turn; the first pair only warms up.
        const bar = 1 + (i + 1) % 2;
        const times = [await timedBild(ours, bar), await timedBild(base, bar)];
        if (i >= 0) {
          command.push(times[0]);
          plain.push(times[1]);
        }
      }
      engineRows.push([`${engine}: Bild ${how} (ms)`, median(command), median(plain),
        median(command.map((c, i) => c / plain[i]))]);
    } finally {
      await ours.close();
      await base.close();
    }
  }
}
await server.close();
await serverWithoutWorker.close();
rows.push(...engineRows);

let transfer = 0;
for (const file of ['orbiterra.wasm', 'orbiterra.js'])
  transfer += gzipSync(await readFile(path.join(site, file)), { level: 9 }).length;
const kib = transfer / 1024;

const format = (value) => (typeof value === 'number' ? value.toFixed(1) : value);
const [one, five, fifteen] = os.loadavg();
console.log(`${os.cpus().length} cores, load average ${one.toFixed(2)} ${five.toFixed(2)} ${fifteen.toFixed(2)}; goals: painted 1.2, ready 2.0, Bild 1.3, transfer 120 KiB`);
console.log('| figure                                       |   Orbiterra |    baseline |  ratio |');
console.log('|----------------------------------------------|-------------|-------------|--------|');
for (const [name, ours, base, ratio] of rows)
  console.log(`| ${name.padEnd(44)} | ${format(ours).padStart(11)} | ${format(base).padStart(11)} | ${ratio.toFixed(2).padStart(6)} |`);
console.log(`| ${'transfer: .wasm + .js with gzip (KiB)'.padEnd(44)} | ${kib.toFixed(1).padStart(11)} | ${'<= 120'.padStart(11)} | ${(kib <= 120 ? 'met' : 'MISSED').padStart(6)} |`);
