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
//   - the Bild command, from the Return that chooses it to the frame that shows the picture,
//     against fetching, decoding and drawing the same file with the browser's calls alone;
//   - what the browser transfers for the program: the .wasm and the .js, compressed with gzip.
// The goals are ratios: painted 1.2, ready 2.5, Bild 1.3; the transfer 120 KiB.
// Then painted and ready in Firefox and WebKit, each against the same baseline page in the same
// engine: cold is a new browser with a new profile, warm the second load in it. Fewer pairs, as
// each cold load starts a browser. WebKit needs an X display (scripts/bench.sh gives one).
//
//   node bench/web.mjs SITE_FOLDER
import { readFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchChromium, openEngine, serveFolder } from '../tests/web/browser.mjs';

const site = process.argv[2];
const pairs = 11;
const rows = [];
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const row = (...cells) => rows.push(cells);

// The window of the same size, title and menu bar, put on the page by a plain script that
// also answers Venus > Information into its text box.
const baselinePage = `<!DOCTYPE html><meta charset="utf-8"><title>Orbiterra</title>
<body style="margin:0;background:#dde3ea"><script src="baseline.js"></script>`;
const baselineScript = `
const root = document.createElement('section');
root.style.cssText = 'position:absolute;left:607px;top:40px;width:712px;border:1px solid #6b7280;background:#f0f0f0;font:13px sans-serif';
root.innerHTML = '<div style="height:30px;background:#1f4e8c;color:#fff">Orbiterra</div>'
  + '<ul role="menubar" style="display:flex;margin:0;padding:0;list-style:none">'
  + ['Mars', 'Saturn', 'Jupiter', 'Uranus', 'Venus', 'Beenden'].map((c) => '<li><button role="menuitem">' + c
    + '</button><ul role="menu" hidden><li><button role="menuitem">Information</button></li></ul></li>').join('')
  + '</ul><div style="position:relative;height:439px"><textarea readonly style="position:absolute;left:40px;top:40px;width:461px;height:128px"></textarea></div>';
root.className = 'orbiterra-window';
root.addEventListener('click', (event) => {
  if (event.target.textContent === 'Information')
    root.querySelector('textarea').value = 'Durchmesser: 12103 km';
});
document.body.appendChild(root);
root.dataset.shown = 'true';`;

// In every page from its start: notes the first paint, clicks Venus > Information once the
// window is on the screen and notes the first frame that shows text in the text box.
const watch = `
if (PerformanceObserver.supportedEntryTypes.includes('paint')) {
  new PerformanceObserver((entries) => {
    for (const entry of entries.getEntries()) {
      if (entry.name === 'first-contentful-paint')
        window.paintedAt = entry.startTime;
    }
  }).observe({ type: 'paint', buffered: true });
} else {
  // Where the browser reports no paints: the first frame once the window is there.
  const painted = () => (document.querySelector('.orbiterra-window') ? (window.paintedAt = performance.now()) : requestAnimationFrame(painted));
  requestAnimationFrame(painted);
}
new MutationObserver((changes, observer) => {
  const root = document.querySelector('.orbiterra-window[data-shown="true"]');
  if (!root)
    return;
  observer.disconnect();
  requestAnimationFrame(() => requestAnimationFrame(() => {
    const venus = Array.from(root.querySelectorAll('[role="menubar"] > li')).find((li) => li.firstElementChild.textContent === 'Venus');
    venus.firstElementChild.click();
    venus.querySelector('[role="menu"] [role="menuitem"]').click();
    const answered = () => {
      if (root.querySelector('textarea').value)
        window.readyAt = performance.now();
      else
        requestAnimationFrame(answered);
    };
    requestAnimationFrame(answered);
  }));
}).observe(document, { subtree: true, childList: true, attributes: true });`;

// The two pages with the watch as their first script, for the engines whose drivers cannot add
// a script to every page.
const withWatch = (html) => html.replace(/^<!DOCTYPE html>/i, (doctype) => `${doctype}<script>${watch}</script>`);
const orbiterraPage = await readFile(path.join(site, 'orbiterra.html'), 'utf8');
const server = await serveFolder(site, {
  '/baseline.html': baselinePage,
  '/baseline.js': (request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/javascript; charset=utf-8', 'Cache-Control': 'max-age=3600' });
    response.end(baselineScript);
  },
  '/timed-orbiterra.html': withWatch(orbiterraPage),
  '/timed-baseline.html': withWatch(baselinePage),
}, () => null, { cacheable: true });
const browser = await launchChromium();
try {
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

  // The Bild command: the picture shows in the first frame after the page got it.
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 800 });
  await page.goto(`${server.url}/orbiterra.html`);
  // The window is on the page before the program's script has run.
  await page.waitForFunction(() => typeof Module === 'object' && Module.page && Module.page.setPicture);
  await page.evaluate(() => {
    const show = Module.page.setPicture;
    Module.page.setPicture = (...args) => {
      show(...args);
      requestAnimationFrame(() => { window.shownAt = performance.now(); });
    };
    document.addEventListener('keydown', (event) => {
      if (event.key === 'Enter')
        window.chosenAt = performance.now();
    }, true);
  });
  const bild = async (bar) => {
    await page.evaluate(() => { window.shownAt = undefined; });
    await page.keyboard.press('F10');
    for (let i = 0; i < bar; i += 1)
      await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.shownAt);
    return page.evaluate(() => window.shownAt - window.chosenAt);
  };
  const plain = (file) => page.evaluate(async (name) => {
    const start = performance.now();
    const response = await fetch(name, { cache: 'no-store' });
    const bitmap = await createImageBitmap(await response.blob(), { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    canvas.getContext('2d').drawImage(bitmap, 0, 0);
    document.body.appendChild(canvas);
    await new Promise((resolve) => requestAnimationFrame(resolve));
    canvas.remove();
    return performance.now() - start;
  }, file);
  for (const [bar, file] of [[1, 'saturn.png'], [2, 'jupiter.png']]) {
    await bild(bar);
    const command = [];
    const decode = [];
    for (let i = 0; i < pairs; i += 1) {
      command.push(await bild(bar));
      decode.push(await plain(file));
    }
    row(`Bild command ${file} (ms)`, median(command), median(decode), median(command.map((c, i) => c / decode[i])));
  }
  await page.close();
} finally {
  await browser.close();
}

// Painted and ready in the other engines: [painted, ready] in ms of one load of `address`.
const engineRows = [];
const timedLoad = async (tab, address) => {
  await tab.goto(`${server.url}${address}`);
  const deadline = Date.now() + 60000;
  for (;;) {
    const times = await tab.evaluate(() => (window.readyAt && window.paintedAt ? [window.paintedAt, window.readyAt] : null))
      .catch(() => null);
    if (times) {
      await tab.evaluate(() => (document.querySelector('link[rel="manifest"]') ? navigator.serviceWorker.ready.then(() => true) : true));
      return times;
    }
    if (Date.now() > deadline)
      throw new Error(`${address}: no paint or no answer within a minute`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
};
for (const engine of ['firefox', 'webkit']) {
  const enginePairs = 5;
  const measured = { cold: { ours: [], base: [] }, warm: { ours: [], base: [] } };
  for (let i = 0; i < enginePairs; i += 1) {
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
await server.close();
rows.push(...engineRows);

let transfer = 0;
for (const file of ['orbiterra.wasm', 'orbiterra.js'])
  transfer += gzipSync(await readFile(path.join(site, file)), { level: 9 }).length;
const kib = transfer / 1024;

const format = (value) => (typeof value === 'number' ? value.toFixed(1) : value);
const [one, five, fifteen] = os.loadavg();
console.log(`${os.cpus().length} cores, load average ${one.toFixed(2)} ${five.toFixed(2)} ${fifteen.toFixed(2)}; goals: painted 1.2, ready 2.5, Bild 1.3, transfer 120 KiB`);
console.log('| figure                                   |   Orbiterra |    baseline |  ratio |');
console.log('|------------------------------------------|-------------|-------------|--------|');
for (const [name, ours, base, ratio] of rows)
  console.log(`| ${name.padEnd(40)} | ${format(ours).padStart(11)} | ${format(base).padStart(11)} | ${ratio.toFixed(2).padStart(6)} |`);
console.log(`| ${'transfer: .wasm + .js with gzip (KiB)'.padEnd(40)} | ${kib.toFixed(1).padStart(11)} | ${'<= 120'.padStart(11)} | ${(kib <= 120 ? 'met' : 'MISSED').padStart(6)} |`);
