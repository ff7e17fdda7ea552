// The web version in headless chromium, each figure against a baseline run alternately with it
// in the same browser; a ratio is the median of the pair ratios.
//   - page load to the painted window, against a page that builds a window of the same
//     elements with a few lines of plain JavaScript and no program;
//   - the Bild command, from the Return that chooses it to the frame that shows the picture,
//     against fetching, decoding and drawing the same file with the browser's calls alone;
//   - what the browser transfers for the program: the .wasm and the .js, compressed with gzip.
//
//   node bench/web.mjs SITE_FOLDER
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchChromium, serveFolder } from '../tests/web/browser.mjs';

const site = process.argv[2];
const pairs = 11;
const rows = [];
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const row = (...cells) => rows.push(cells);

// The window of the same size, title and menu bar, put on the page by plain JavaScript.
const baselinePage = `<!DOCTYPE html><meta charset="utf-8"><title>Orbiterra</title>
<body style="margin:0;background:#dde3ea"><script>
const root = document.createElement('section');
root.style.cssText = 'position:absolute;left:607px;top:40px;width:712px;border:1px solid #6b7280;background:#f0f0f0;font:13px sans-serif';
root.innerHTML = '<div style="height:30px;background:#1f4e8c;color:#fff">Orbiterra</div>'
  + '<ul role="menubar" style="display:flex;margin:0;padding:0;list-style:none">'
  + ['Mars', 'Saturn', 'Jupiter', 'Uranus', 'Venus', 'Beenden'].map((c) => '<li><button>' + c + '</button></li>').join('')
  + '</ul><div style="position:relative;height:439px"><textarea readonly style="position:absolute;left:40px;top:40px;width:461px;height:128px"></textarea></div>';
root.className = 'orbiterra-window';
document.body.appendChild(root);
root.dataset.shown = 'true';
</script>`;

// Notes the time of the first frame after the window shows.
const paintWatch = `
new MutationObserver((changes, observer) => {
  if (document.querySelector('.orbiterra-window[data-shown="true"]')) {
    observer.disconnect();
    requestAnimationFrame(() => requestAnimationFrame(() => { window.paintedAt = performance.now(); }));
  }
}).observe(document, { subtree: true, childList: true, attributes: true });`;

const server = await serveFolder(site, { '/baseline.html': baselinePage });
const browser = await launchChromium();
try {
  const loadTime = async (address) => {
    const page = await browser.newPage({ viewport: { width: 1400, height: 800 } });
    await page.addInitScript(paintWatch);
    await page.goto(`${server.url}${address}`);
    const time = await (await page.waitForFunction(() => window.paintedAt)).jsonValue();
    await page.close();
    return time;
  };
  await loadTime('/orbiterra.html'); // the first load fills the browser's compiled-code cache
  const ours = [];
  const base = [];
  for (let i = 0; i < pairs; i += 1) {
    ours.push(await loadTime('/orbiterra.html'));
    base.push(await loadTime('/baseline.html'));
  }
  row('page load to painted window (ms)', median(ours), median(base), median(ours.map((o, i) => o / base[i])));

  // The Bild command: the picture shows in the first frame after the page got it.
  const page = await browser.newPage({ viewport: { width: 1400, height: 800 } });
  await page.goto(`${server.url}/orbiterra.html`);
  await page.getByRole('menubar').waitFor();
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
  await server.close();
}

let transfer = 0;
for (const file of ['orbiterra.wasm', 'orbiterra.js'])
  transfer += gzipSync(await readFile(path.join(site, file)), { level: 9 }).length;
const kib = transfer / 1024;

const format = (value) => (typeof value === 'number' ? value.toFixed(1) : value);
console.log('| figure                                   |   Orbiterra |    baseline |  ratio |');
console.log('|------------------------------------------|-------------|-------------|--------|');
for (const [name, ours, base, ratio] of rows)
  console.log(`| ${name.padEnd(40)} | ${format(ours).padStart(11)} | ${format(base).padStart(11)} | ${ratio.toFixed(2).padStart(6)} |`);
console.log(`| ${'transfer: .wasm + .js with gzip (KiB)'.padEnd(40)} | ${kib.toFixed(1).padStart(11)} | ${'< 300'.padStart(11)} | ${(kib < 300 ? 'met' : 'MISSED').padStart(6)} |`);
