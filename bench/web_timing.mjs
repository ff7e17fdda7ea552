// What the web benchmarks share: the median, the script each timed page runs first, and a load
// in Firefox or WebKit timed from inside the page.

// The median of the values that are numbers (a figure a load did not report is left out).
export const median = (values) => {
  const sorted = values.filter((value) => Number.isFinite(value)).sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// In every page from its start: notes the first paint, clicks Venus > Information once the
// window is on the screen and notes the first frame that shows text in the text box.
export const watch = `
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

// `html` with `scripts` as its first script, for the engines whose drivers cannot add a script
// to every page.
export const withFirstScript = (html, ...scripts) =>
  html.replace(/^<!DOCTYPE html>/i, (doctype) => `${doctype}<script>${scripts.join('\n')}</script>`);

// Loads `url` in `tab` (an engine of tests/web/browser.mjs) and resolves to what `read`, run in
// the new page, returns once it is no longer null; fails after a minute. The page before is
// marked first: WebKit's driver may answer a load of the address already shown before the new
// page has replaced the old one, whose figures would be taken again.
export async function loadUntil(tab, url, read) {
  await tab.evaluate(() => { window.benchLeft = true; });
  await tab.goto(url);
  const deadline = Date.now() + 60000;
  for (;;) {
    const replaced = await tab.evaluate(() => window.benchLeft === undefined).catch(() => false);
    const value = replaced ? await tab.evaluate(read).catch(() => null) : null;
    if (value !== null && value !== undefined)
      return value;
    if (Date.now() > deadline)
      throw new Error(`${url}: nothing to measure within a minute`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
