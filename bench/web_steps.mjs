// Where a cold start of the web version spends its time, step by step: for each site folder
// given, loads taken in turn (so that a busy machine weighs on every site alike), and prints the
// median of each step in ms. In chromium each load is a new browser context; in Firefox and
// WebKit a new browser with a new profile, as bench/web.mjs has them.
//   navigation -> style loaded     until the page's style sheet has arrived, which the browser
//                                  waits for before it paints (none in a page with inline style)
//   navigation -> painted          the first contentful paint (the window from the page's markup)
//   navigation -> script requested until the browser sends the request for orbiterra.js (the
//                                  page preloads it, so it goes out while the page is parsed)
//   navigation -> script added     until the page adds orbiterra.js (in the frame of the first
//                                  paint, so often a little before the paint is on the screen)
//   added -> script loaded         what is left of its transfer once it is added (none when it
//                                  was loaded before)
//   added and loaded -> running    until its first statement runs
//   running -> main called         the runtime's set-up and the wait for the compiled .wasm
//   main called -> first wait      main, up to its first wait for an event
//   navigation -> clicked          the click on Venus > Information, which the timing script
//                                  makes two frames after the window is on the page
//   first wait -> answered         until the text box shows the answer
// The answer comes in the frame after the later of the click and the first wait. In chromium,
// with the tracing of V8, it also sums, between main's call and its first wait, the time the
// main thread spent compiling WebAssembly functions and compiling JavaScript.
//
//   node bench/web_steps.mjs SITE_FOLDER [SITE_FOLDER...]
// (BENCH_LOADS=N loads of each site, 11 by default; BENCH_ENGINE=firefox or webkit measures in
// that engine, which for WebKit needs an X display.)
import { readFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, openEngine, serveFolder } from '../tests/web/browser.mjs';
import { loadUntil, median, watch, withFirstScript } from './web_timing.mjs';

const sites = process.argv.slice(2);
const loads = Number(process.env.BENCH_LOADS) || 11;
const engine = process.env.BENCH_ENGINE || 'chromium';
if (sites.length === 0) {
  console.error('usage: node bench/web_steps.mjs SITE_FOLDER [SITE_FOLDER...]');
  process.exit(2);
}

// Before any script of the page, beside the benchmarks' own watch (which notes the paint and
// the answer to Venus > Information, clicked once the window is shown): notes orbiterra.js
// being added and its first statement (its `var Module` assigns the global a second time),
// main's call (the runtime's preRun hooks run just before it), the program's first wait for an
// event (page.nextEvent) and the watch's click, before the page's own script can keep it.
const hooks = `
const steps = window.steps = {};
const now = () => performance.now();
let module;
Object.defineProperty(window, 'Module', {
  configurable: true,
  get: () => module,
  set: (value) => {
    if (value === module) {
      steps.running ??= now();
      return;
    }
    module = value;
    const before = value.preRun ? [].concat(value.preRun) : [];
    value.preRun = [...before, () => { steps.main = now(); }];
    const page = value.page || {};
    let next;
    Object.defineProperty(page, 'nextEvent', {
      configurable: true,
      enumerable: true,
      get: () => next,
      set: (wait) => { next = (...args) => { steps.firstWait ??= now(); return wait(...args); }; },
    });
    value.page = page;
  },
});
new MutationObserver((changes) => {
  for (const change of changes)
    for (const node of change.addedNodes)
      if (node.tagName === 'SCRIPT' && /orbiterra\\.js$/.test(node.src))
        steps.added ??= now();
}).observe(document, { subtree: true, childList: true });
document.addEventListener('click', () => { steps.clicked ??= now(); }, true);`;

const stepNames = [
  ['navigation -> style loaded', (s) => s.styleLoaded],
  ['navigation -> painted', (s) => s.painted],
  ['navigation -> script requested', (s) => s.requestStart],
  ['navigation -> script added', (s) => s.added],
  ['added -> script loaded', (s) => Math.max(0, s.responseEnd - s.added)],
  ['added and loaded -> running', (s) => s.running - Math.max(s.added, s.responseEnd)],
  ['running -> main called', (s) => s.main - s.running],
  ['main called -> first wait', (s) => s.firstWait - s.main],
  ['navigation -> clicked', (s) => s.clicked],
  ['first wait -> answered', (s) => s.answered - s.firstWait],
  ['navigation -> answered', (s) => s.answered],
  ['  of main: compiling wasm', (s) => s.wasmCompile],
  ['  of main: compiling JavaScript', (s) => s.jsCompile],
];

// The main thread's time in trace events named by `match` between `from` and `to` (ms on the
// page's clock, whose zero is the navigation's start in the trace), nested events counted once.
function busy(events, match, from, to) {
  const navigation = events.find((e) => e.name === 'navigationStart' && /orbiterra\.html$/.test(e.args?.data?.documentLoaderURL ?? ''));
  if (!navigation)
    return NaN;
  const spans = events.filter((e) => e.ph === 'X' && e.tid === navigation.tid && match.test(e.name))
    .map((e) => [(e.ts - navigation.ts) / 1000, (e.ts + (e.dur ?? 0) - navigation.ts) / 1000])
    .map(([start, end]) => [Math.max(start, from), Math.min(end, to)])
    .filter(([start, end]) => end > start)
    .sort((a, b) => a[0] - b[0]);
  let total = 0;
  let reached = -Infinity;
  for (const [start, end] of spans) {
    total += Math.max(0, end - Math.max(start, reached));
    reached = Math.max(reached, end);
  }
  return total;
}

// The load times of orbiterra.js and of the page's style sheet, from resource timing.
const resourceTimes = () => {
  const entry = (name) => performance.getEntriesByType('resource').find((e) => e.name.endsWith(`/${name}`));
  return { requestStart: entry('orbiterra.js')?.requestStart, responseEnd: entry('orbiterra.js')?.responseEnd,
    styleLoaded: entry('orbiterra.css')?.responseEnd };
};

// One cold load in chromium, in a new context of `browser`, traced.
async function chromiumLoad(browser, server) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1400, height: 800 });
    await page.evaluateOnNewDocument(watch);
    await page.evaluateOnNewDocument(hooks);
    await page.tracing.start({ categories: ['devtools.timeline', 'blink.user_timing', 'v8', 'v8.wasm', 'disabled-by-default-v8.compile'] });
    await page.goto(`${server.url}/orbiterra.html`);
    const steps = await page.evaluate(() => new Promise((resolve) => {
      // The paint is reported a few frames late, at times after the answer.
      const wait = () => (window.readyAt && window.paintedAt
        ? resolve({ ...window.steps, painted: window.paintedAt, answered: window.readyAt }) : requestAnimationFrame(wait));
      wait();
    }));
    Object.assign(steps, await page.evaluate(resourceTimes));
    const events = JSON.parse(Buffer.from(await page.tracing.stop()).toString()).traceEvents;
    steps.wasmCompile = busy(events, /^wasm\.CompileLazy$/, steps.main, steps.firstWait);
    steps.jsCompile = busy(events, /^V8\.(ParseFunction|PreParse|CompileIgnition|CompileIgnitionFinalization|CompileCode|CompileLazy)$|^v8\.compile$/, steps.main, steps.firstWait);
    return steps;
  } finally {
    await context.close();
  }
}

// One cold load in Firefox or WebKit, a new browser with a new profile, of the page with the
// timing scripts as its first script (their drivers cannot add a script to every page).
async function engineLoad(server) {
  const tab = await openEngine(engine, { width: 1400, height: 800 });
  try {
    const steps = await loadUntil(tab, `${server.url}/timed-orbiterra.html`, () => (window.readyAt && window.paintedAt
      ? { ...window.steps, painted: window.paintedAt, answered: window.readyAt } : null));
    return { ...steps, ...await tab.evaluate(resourceTimes), wasmCompile: NaN, jsCompile: NaN };
  } finally {
    await tab.close();
  }
}

const servers = [];
for (const site of sites) {
  const page = await readFile(path.join(site, 'orbiterra.html'), 'utf8');
  servers.push(await serveFolder(site, { '/timed-orbiterra.html': withFirstScript(page, watch, hooks) }, () => null,
    { cacheable: true }));
}
const browser = engine === 'chromium' ? await launchChromium() : null;
const measured = sites.map(() => []);
try {
  for (let i = 0; i < loads; i += 1) {
    for (const [index, server] of servers.entries())
      measured[index].push(browser ? await chromiumLoad(browser, server) : await engineLoad(server));
  }
} finally {
  await browser?.close();
  for (const server of servers)
    await server.close();
}

// A step a site has not (no style sheet of its own, no tracing) shows as a dash.
const format = (value) => (Number.isFinite(value) ? value.toFixed(1) : '-').padStart(8);
const [one, five, fifteen] = os.loadavg();
const version = (await readFile('/proc/version', 'utf8').catch(() => '')).split(' ')[2] ?? '';
console.log(`${engine}, ${loads} cold loads of each site in turn; ${os.cpus().length} cores, load average ${one.toFixed(2)} ${five.toFixed(2)} ${fifteen.toFixed(2)}; kernel ${version}`);
console.log(`| step (median ms)                 | ${sites.map((_, i) => `site ${i + 1}`.padStart(8)).join(' | ')} |`);
console.log(`|----------------------------------|${sites.map(() => '----------').join('|')}|`);
for (const [name, of] of stepNames)
  console.log(`| ${name.padEnd(32)} | ${measured.map((runs) => format(median(runs.map(of)))).join(' | ')} |`);
sites.forEach((site, i) => console.log(`site ${i + 1}: ${site}`));
