// The web version end to end in one browser engine (chromium, firefox or webkit), through the
// few calls every engine's driver offers (browser.mjs): start, every planet's Information from
// the keyboard with its whole text inside the memo, Bild with the mouse and from the keyboard
// with the pixels compared, the error dialog answered with OK and with Abort, Beenden, and the
// page after a first visit with the browser offline (where its driver can say so) and with the
// server gone. What is clicked is found by its role and name, never by a fixed position. Then
// the memo's text once more with only the fonts of each of Debian's font packages. The server
// sends a strict Content-Security-Policy: any violation the browser reports fails the check at
// hand, after a page that breaks the policy has shown that the browser reports.
//   node engines_e2e.mjs ENGINE SITE_FOLDER SCREENSHOT_FOLDER
import assert from 'node:assert/strict';
import { cp, mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openEngine, policyViolations, recordStartup, serveFolder, stretched, waitFor } from './browser.mjs';
import { axeFindings, axeTags, brokeOff, checker, finish, serveAxe } from './checks.mjs';
import { expected, informationText, missingMarsText, pictureOnScreen, regionsDiffer, venusText } from './expected.mjs';

const [engine, siteFolder, screenshotFolder] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const folder = await mkdtemp(path.join(os.tmpdir(), `orbiterra-web-${engine}-`));
await cp(siteFolder, folder, { recursive: true });
await mkdir(screenshotFolder, { recursive: true });
// A page with an inline script and a style attribute, which the policy stops.
const breaksPolicy = `<!DOCTYPE html><meta charset="utf-8"><title>unchanged</title>
<p style="color: rgb(255, 0, 0)">red?</p><script>document.title = 'changed';</script>`;
const serve = () => serveFolder(folder, { '/breaks-policy.html': breaksPolicy, '/axe.min.js': serveAxe }, () => null, { policy: true });
let server = await serve();
const address = `${server.url}/orbiterra.html`;

const { planets } = expected;
let tab = null;
const check = checker(async () => {
  assert.deepEqual(await tab.problems(), [], 'the page reported errors');
  assert.deepEqual(policyViolations.splice(0), [], 'the browser reported violations of the policy');
});

// A reading of the page for a wait: nothing while the page is on its way elsewhere.
const poll = (fn, ...args) => tab.evaluate(fn, ...args).catch(() => false);

// What the page shows, read in the page.
const memoText = () => tab.evaluate(() => document.querySelector('.orbiterra-memo').value.replace(/\n/g, '\r\n'));
const memoFits = () => tab.evaluate(() => {
  const memo = document.querySelector('.orbiterra-memo');
  return { text: memo.scrollHeight, view: memo.clientHeight, scrolled: memo.scrollTop };
});
const labelText = () => tab.evaluate(() => document.querySelector('.orbiterra-label').textContent);
const dialogShown = () => poll(() => {
  const dialog = document.querySelector('[role="alertdialog"]');
  return dialog && {
    name: dialog.getAttribute('aria-label') || document.getElementById(dialog.getAttribute('aria-labelledby'))?.textContent,
    text: dialog.querySelector('.orbiterra-dialog-text').textContent,
    buttons: Array.from(dialog.querySelectorAll('button'), (button) => button.textContent),
    focused: document.activeElement.textContent,
  };
});
const ended = () => poll(() => document.querySelector('.orbiterra-window') === null
  && document.querySelector('[role="status"]')?.textContent);
// The program runs once it has given the credit line its measured width: the page's style sheet
// gives it none.
const programRuns = () => poll(() =>
  Array.from(document.querySelectorAll('.orbiterra-label')).some((label) => !['', '0px'].includes(label.style.width)));

async function start() {
  const begun = Date.now();
  await tab.goto(address);
  await waitFor('the program', programRuns, 30000);
  recordStartup(Date.now() - begun);
}

// Entry COMMAND (0 Information, 1 Bild, -1 the bar entry itself) of bar entry BAR, from the
// keyboard: F10 takes the menu bar, the arrows walk it, Return chooses.
function key(bar, command) {
  const keys = ['F10', ...Array(bar).fill('ArrowRight')];
  if (command >= 0)
    keys.push('ArrowDown', ...Array(command).fill('ArrowDown'));
  return tab.keys([...keys, 'Enter']);
}

// Clicks the middle of the element found by its role and name (and, for a menu entry, the menu
// it is in).
async function clickOn(role, name, within = null) {
  const box = await waitFor(`${role} "${name}"`, () => tab.evaluate((role, name, within) => {
    const scope = within ? document.querySelector(`[role="menu"][aria-label="${within}"]`) : document;
    // A button element is a button without saying so.
    const selector = role === 'button' ? 'button, [role="button"]' : `[role="${role}"]`;
    const element = scope && Array.from(scope.querySelectorAll(selector))
      .find((candidate) => candidate.textContent === name && candidate.getClientRects().length > 0);
    if (!element)
      return false;
    const rect = element.getBoundingClientRect();
    return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
  }, role, name, within));
  await tab.click(box.x, box.y);
}

async function chooseWithMouse(planet, command) {
  await clickOn('menuitem', planet);
  await clickOn('menuitem', command, planet);
}

// The screen's pixels at 40,240 of the client area against the picture file's: every opaque
// pixel of the picture must be on the screen.
const pictureIsShown = (file) => waitFor(`${file} on the screen`, () => pictureOnScreen(tab, path.join(folder, file)), 15000);

// axe-core on the page as it is now: no finding of any impact.
async function axeFindsNothing(when) {
  await check(`axe-core finds nothing ${when}`, async () => {
    await tab.evaluate(() => ('axe' in window) || new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = '/axe.min.js';
      script.onload = resolve;
      script.onerror = () => reject(new Error('axe-core did not load'));
      document.head.append(script);
    }));
    assert.deepEqual(await tab.evaluate(axeFindings, axeTags), []);
  });
}

async function screenshot(name) {
  await writeFile(path.join(screenshotFolder, `web-${engine}-${name}.png`), await tab.screenshot());
}

// Every planet's Information from the keyboard, its whole text inside the memo.
async function everyTextFits(when) {
  for (const [bar, planet] of planets.entries()) {
    await key(bar, 0);
    await waitFor(`${planet.name}' information`, async () => (await memoText()) === informationText(planet));
    if (planet.name === 'Mars')
      await screenshot(`mars-information${when === 'with the machine\'s fonts' ? '' : `-${when.split(' ').pop()}`}`);
    const fits = await memoFits();
    assert.ok(fits.text <= fits.view && fits.scrolled === 0,
      `${planet.name} ${when}: the text takes ${fits.text} px of the memo's ${fits.view}${fits.scrolled ? `, scrolled by ${fits.scrolled}` : ''}`);
  }
}

try {
  tab = await openEngine(engine, { width: 1400, height: 900 });
  console.log(`== ${engine}: the server's Content-Security-Policy`);
  await tab.goto(`${server.url}/breaks-policy.html`);
  await check('the browser keeps to the policy and reports what it stopped', async () => {
    // One report for the script, one for the style attribute.
    await waitFor('the browser\'s reports', () => policyViolations.length >= 2);
    const page = await tab.evaluate(() => [document.title, getComputedStyle(document.querySelector('p')).color]);
    assert.equal(page[0], 'unchanged');
    assert.notEqual(page[1], 'rgb(255, 0, 0)');
    policyViolations.splice(0);
    // The browser's own lines on what it stopped.
    await tab.problems();
  });

  console.log(`== ${engine}: start-up`);
  await start();
  await check('the window opens at 607,40 with a client area of 712 x 439 and its menu bar', async () => {
    const layout = await tab.evaluate(() => {
      const frame = document.querySelector('.orbiterra-window').getBoundingClientRect();
      const client = document.querySelector('.orbiterra-client').getBoundingClientRect();
      const bar = Array.from(document.querySelectorAll('[role="menubar"] > li > [role="menuitem"]'), (item) => item.textContent);
      return { frame: [frame.left, frame.top], client: [client.width, client.height], bar };
    });
    assert.deepEqual(layout, { frame: [607, 40], client: [712, 439], bar: ['Mars', 'Saturn', 'Jupiter', 'Uranus', 'Venus', 'Beenden'] });
  });
  await screenshot('start');
  await axeFindsNothing('at start-up');
  await tab.keys(['F10', 'ArrowDown']);
  await waitFor('the menu', () => poll(() => document.activeElement.textContent === 'Information'));
  await axeFindsNothing('with a menu open');
  await tab.keys(['Escape', 'Escape']);

  console.log(`== ${engine}: Information from the keyboard`);
  await key(4, 0);
  await check('Venus > Information shows the exact text', async () => {
    await waitFor('the memo', async () => (await memoText()) !== '');
    assert.equal(await memoText(), venusText);
  });
  await check('every planet\'s text lies whole inside the memo', () => everyTextFits('with the machine\'s fonts'));

  console.log(`== ${engine}: Bild with the mouse and from the keyboard`);
  await chooseWithMouse('Saturn', 'Bild');
  await check('Saturn > Bild with the mouse shows the name and the picture unscaled at 40,240', async () => {
    await pictureIsShown('saturn.png');
    assert.equal(await labelText(), 'Saturn');
  });
  await screenshot('saturn-bild');
  await key(2, 1);
  await check('Jupiter > Bild from the keyboard alone shows its picture', async () => {
    await pictureIsShown('jupiter.png');
    assert.equal(await labelText(), 'Jupiter');
  });

  console.log(`== ${engine}: a missing picture, answered with OK, then with Abort`);
  await rm(path.join(folder, 'mars.png'));
  await key(0, 1);
  await check('the error dialog shows the exact text, OK and Abort, with OK focused', async () => {
    const dialog = await waitFor('the dialog', dialogShown);
    assert.deepEqual(dialog, { name: expected.missingMars.caption, text: missingMarsText, buttons: expected.missingMars.buttons, focused: 'OK' });
  });
  await screenshot('error-dialog');
  await axeFindsNothing('with the error dialog open');
  await tab.keys(['Enter']);
  await check('OK closes it; the label says Mars beside the old picture, and the window goes on', async () => {
    await waitFor('the dialog to close', async () => !(await dialogShown()));
    assert.equal(await labelText(), 'Mars');
    await pictureIsShown('jupiter.png');
    await key(4, 0);
    await waitFor('Venus\' information', async () => (await memoText()) === venusText);
  });
  await key(0, 1);
  await waitFor('the dialog', dialogShown);
  await clickOn('button', 'Abort');
  await check('Abort ends the program: the window goes and the page says so', async () => {
    assert.equal(await waitFor('the end', ended), 'Orbiterra wurde beendet.');
  });

  console.log(`== ${engine}: Beenden`);
  await start();
  await key(5, -1);
  await check('Beenden from the keyboard ends the program', async () => {
    assert.equal(await waitFor('the end', ended), 'Orbiterra wurde beendet.');
  });

  console.log(`== ${engine}: after a first visit, offline`);
  await start();
  await check('the first visit installs the service worker, which keeps the program and the pictures', async () => {
    await waitFor('the cache', () => tab.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      if (names.length !== 1)
        return false;
      const files = (await (await caches.open(names[0])).keys()).map((request) => new URL(request.url).pathname.slice(1));
      return ['orbiterra.html', 'orbiterra.js', 'orbiterra.wasm', 'saturn.png', 'venus.png'].every((file) => files.includes(file));
    }), 30000);
  });
  // The page offline as the browser emulates it: what the page fetches goes to the service
  // worker, which here still reaches the server.
  if (await tab.setOffline(true)) {
    await check('with the page offline, it starts from the service worker', () => start());
    await key(1, 1);
    await check('with the page offline, Bild fetches the picture through the service worker', () => pictureIsShown('saturn.png'));
    await screenshot('offline-saturn-bild');
    await tab.setOffline(false);
  } else {
    console.log(`(${engine}'s driver cannot take the page offline)`);
  }
  // The server gone: the service worker answers with its copies.
  await cp(path.join(folder, 'saturn.png'), path.join(folder, 'saturn.png.kept'));
  await rm(path.join(folder, 'saturn.png'));
  const offlineChecks = async (how) => {
    await check(`${how}, the page starts from the service worker's copy`, () => start());
    await key(4, 0);
    await check(`${how}, Information shows the text`, async () => {
      await waitFor('the memo', async () => (await memoText()) === venusText);
    });
    await key(1, 1);
    await check(`${how}, Bild shows the copy the first visit fetched`, () => pictureIsShown('saturn.png.kept'));
  };
  await server.close();
  await offlineChecks('with the server gone');
  server = await serve();
  await tab.close();
  tab = null;

  // Each element that takes the keyboard, on the screen with the focus and without it (moved
  // on by the keyboard), in the page's own colours and in forced colours: the two must differ.
  for (const forcedColors of [false, true]) {
    const when = forcedColors ? 'in forced colours' : 'in the page\'s own colours';
    if (forcedColors && engine === 'webkit') {
      console.log('(WebKit\'s driver cannot show a page in forced colours)');
      continue;
    }
    console.log(`== ${engine}: the keyboard's focus ${when}`);
    tab = await openEngine(engine, { width: 1400, height: 900, forcedColors });
    await tab.goto(`${server.url}/orbiterra.html`);
    await waitFor('the program', programRuns, stretched(30000));
    const rectOf = (selector) => tab.evaluate((query) => {
      const box = document.querySelector(query).getBoundingClientRect();
      return { x: box.x, y: box.y, width: box.width, height: box.height };
    }, selector);
    // (Each screenshot once the focus has been painted: a busy machine paints later.)
    const nextFrames = () => tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const looksFocused = async (selector, keys) => {
      const rect = await rectOf(selector);
      await nextFrames();
      const focused = (await tab.screenshot()).toString('base64');
      await tab.keys(keys);
      await nextFrames();
      return tab.evaluate(regionsDiffer, focused, (await tab.screenshot()).toString('base64'), rect);
    };
    const focusIsOn = (text) => waitFor(`the focus on ${text}`, () => poll((wanted) => document.activeElement.textContent === wanted, text));
    await check(`${when}, the menu bar's entry, the open menu's entry and the dialog's buttons show the focus`, async () => {
      assert.equal(await tab.evaluate(() => matchMedia('(forced-colors: active)').matches), forcedColors);
      await tab.keys(['F10']);
      await focusIsOn('Mars');
      assert.ok(await looksFocused('[role="menubar"] > li:first-child > [role="menuitem"]', ['ArrowRight']), 'the bar entry');
      await tab.keys(['ArrowLeft', 'ArrowDown']);
      await focusIsOn('Information');
      assert.ok(await looksFocused('[role="menu"][aria-label="Mars"] [role="menuitem"]', ['ArrowDown']), 'the menu entry');
      await tab.keys(['Escape', 'Escape']);
      await key(0, 1); // mars.png is gone
      await waitFor('the dialog', dialogShown);
      await focusIsOn('OK');
      assert.ok(await looksFocused('[role="alertdialog"] button:first-of-type', ['Tab']), 'OK');
      assert.ok(await looksFocused('[role="alertdialog"] button:last-of-type', ['Tab']), 'Abort');
      await screenshot(`focus-${forcedColors ? 'forced-colors' : 'own-colors'}`);
      await tab.keys(['Escape']);
      await waitFor('the dialog to close', async () => !(await dialogShown()));
    });
    await tab.close();
    tab = null;
  }

  // A phone's width: the window laid out narrow, every command by mouse and keyboard, nothing
  // needing sideways scrolling.
  for (const width of [320, 390]) {
    console.log(`== ${engine}: a page ${width} CSS pixels wide`);
    tab = await openEngine(engine, { width, height: 700 });
    await tab.goto(`${server.url}/orbiterra.html`);
    await waitFor('the program', programRuns, stretched(30000));
    const layout = () => tab.evaluate(() => {
      const page = document.documentElement;
      const box = (query) => {
        const found = document.querySelector(query);
        const rect = found && found.getBoundingClientRect();
        return rect && rect.width > 0 ? [rect.left, rect.right] : null;
      };
      return { sideways: page.scrollWidth > page.clientWidth, page: page.clientWidth,
        window: box('.orbiterra-window'), memo: box('.orbiterra-memo'), picture: box('.orbiterra-image canvas:not([hidden])'),
        dialog: box('[role="alertdialog"]'), narrow: document.querySelector('.orbiterra-window').dataset.layout === 'narrow' };
    });
    const inside = (span, page) => span !== null && span[0] >= 0 && span[1] <= page;
    // (MiniBrowser's window has a least width of its own, wider than a phone.)
    const made = await tab.evaluate(() => document.documentElement.clientWidth);
    if (made !== width)
      console.log(`(${engine} made the page ${made} CSS pixels wide)`);
    await check(`${width} pixels: the window is the page's width, and every planet's whole text shows inside it`, async () => {
      const start = await layout();
      assert.ok(start.narrow && !start.sideways, JSON.stringify(start));
      for (const [bar, shown] of planets.entries()) {
        await key(bar, 0);
        await waitFor(`${shown.name}' information`, async () => (await memoText()) === informationText(shown));
        const fits = await memoFits();
        const now = await layout();
        assert.ok(fits.text <= fits.view && fits.scrolled === 0, `${shown.name}: the text takes ${fits.text} px of ${fits.view}`);
        assert.ok(inside(now.memo, now.page) && !now.sideways, `${shown.name}: ${JSON.stringify(now)}`);
      }
    });
    await check(`${width} pixels: Bild with the mouse shows the picture inside the page`, async () => {
      await chooseWithMouse('Jupiter', 'Bild');
      await waitFor('the name', async () => (await labelText()) === 'Jupiter');
      const now = await waitFor('the picture', async () => { const shown = await layout(); return shown.picture && shown; });
      assert.ok(inside(now.picture, now.page) && !now.sideways, JSON.stringify(now));
    });
    await check(`${width} pixels: the error dialog lies inside the page`, async () => {
      await key(0, 1); // mars.png is gone
      await waitFor('the dialog', dialogShown);
      const now = await layout();
      assert.ok(inside(now.dialog, now.page) && !now.sideways, JSON.stringify(now));
      await tab.keys(['Enter']);
      await waitFor('the dialog to close', async () => !(await dialogShown()));
    });
    await screenshot(`layout-${width}`);
    await tab.close();
    tab = null;
  }

  for (const fonts of ['dejavu', 'noto', 'liberation']) {
    console.log(`== ${engine}: only the fonts of ${fonts}`);
    tab = await openEngine(engine, { width: 1400, height: 900,
      env: { FONTCONFIG_FILE: path.join(here, '..', 'support', 'fonts', `${fonts}.conf`) } });
    await tab.goto(`${server.url}/orbiterra.html`);
    await waitFor('the program', programRuns, stretched(30000));
    await check(`every planet's text lies whole inside the memo with ${fonts}`, () => everyTextFits(`with ${fonts}`));
    await tab.close();
    tab = null;
  }
} catch (error) {
  brokeOff(error);
} finally {
  if (tab)
    await tab.close().catch(() => {});
  await server.close();
  await rm(folder, { recursive: true, force: true });
}
finish();
