// The web version end to end in headless chromium: the page is served from a folder like the
// one the build makes, under a strict Content-Security-Policy (any violation the browser reports
// fails the check at hand), and used with the mouse and the keyboard through the DevTools protocol.
// What is clicked is found by its role and name in the accessibility tree (puppeteer's
// ::-p-aria queries), never by position.
//   node e2e.mjs SITE_FOLDER SCREENSHOT_FOLDER
import assert from 'node:assert/strict';
import { cp, mkdir, mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, policyViolations, recordStartup, serveFolder, stretched, waitFor } from './browser.mjs';
import { axeFindings, axeTags, checker, finish, serveAxe } from './checks.mjs';
import { comparePicture, expected, informationText, missingMarsText, planet, venusText } from './expected.mjs';

const [siteFolder, screenshotFolder] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const folder = await mkdtemp(path.join(os.tmpdir(), 'orbiterra-web-'));
await cp(siteFolder, folder, { recursive: true });
await mkdir(screenshotFolder, { recursive: true });

// A picture that the server keeps back until let go, for the test of commands in a row.
let heldPicture = null;
let releaseHeld = null;
// A server that announces a picture of 1 TiB, sends a few bytes and breaks the connection.
let hugeBroken = 0;
const brokenHugePicture = (request, response) => {
  response.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': String(2 ** 40), 'Cache-Control': 'no-store' });
  response.write(Buffer.alloc(4096));
  response.on('close', () => { hugeBroken += 1; });
  response.write(Buffer.alloc(0), () => response.destroy());
};
// The program's files kept back, for the tests of the window painted before the program runs.
const heldFiles = new Map();
function holdBack(address) {
  let release;
  heldFiles.set(address, new Promise((resolve) => { release = resolve; }));
  return () => {
    heldFiles.delete(address);
    release();
  };
}
// The page as it would be without the window in its markup and its style sheet: the program
// builds the window and makes the sheet.
const pageWithoutWindow = (await readFile(path.join(folder, 'orbiterra.html'), 'utf8'))
  .replace(/<section class="orbiterra-window"[^]*<\/section>/, '').replace(/<link [^>]*id="orbiterra-style">/, '');
const server = await serveFolder(folder,
  { '/huge/venus.png': brokenHugePicture, '/built.html': pageWithoutWindow, '/axe.min.js': serveAxe },
  (address) => heldFiles.get(address) || (address === heldPicture ? new Promise((resolve) => { releaseHeld = resolve; }) : null),
  { policy: true });
const browser = await launchChromium();

// The query for the element of ROLE, and of accessible NAME when given, in the accessibility tree.
const aria = (role, name) => `::-p-aria(${name === undefined ? '' : `[name="${name}"]`}[role="${role}"])`;
const WINDOW = aria('region', 'Orbiterra');
const CLIENT = `${WINDOW} .orbiterra-client`;
const MEMO = aria('textbox');
const MENU_BAR = aria('menubar');
const DIALOG = aria('alertdialog', 'orbiterra');
const barItem = (caption) => `${MENU_BAR} ${aria('menuitem', caption)}`;
const menuItem = (planet, command) => `${aria('menu', planet)} ${aria('menuitem', command)}`;

// What a query finds once it is there; its text; how many it finds now.
const element = (page, selector) => page.waitForSelector(selector);
const textOf = async (page, selector) => (await element(page, selector)).evaluate((found) => found.textContent);
const count = async (page, selector) => (await page.$$(selector)).length;
// Waits until a query finds nothing that is shown.
const gone = (page, selector) => page.waitForSelector(selector, { hidden: true });
const nextFrames = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// Every tab opened, whose uncaught errors and unhandled rejections every check looks at.
const tabs = [];
const check = checker(async () => {
  const problems = tabs.flatMap((tab) => tab.problems.splice(0));
  assert.deepEqual(problems, [], 'the page reported errors');
  assert.deepEqual(policyViolations.splice(0), [], 'the browser reported violations of the policy');
});

// What a screen reader reads in the element `selector`: [role, name] of each object of
// Chromium's accessibility tree inside it that it reads as one (not of the parts inside that,
// such as a text box's lines), sorted, in the words of tests/expected.json's "screenReader";
// containers without a role of their own are looked through. `own` reads the element itself.
const READER_ROLES = { textbox: 'text box', StaticText: 'static text', image: 'graphic', alertdialog: 'alert', button: 'push button' };
const readAs = (node) => [READER_ROLES[node.role] ?? node.role, node.name ?? ''];
async function readOut(tab, selector, { own = false } = {}) {
  const root = await tab.accessibility.snapshot({ root: await element(tab, selector), interestingOnly: false });
  if (own)
    return root && readAs(root);
  const read = [];
  const visit = (node) => {
    if (!['generic', 'none', 'paragraph'].includes(node.role))
      read.push(readAs(node));
    if (!(node.role in READER_ROLES))
      (node.children ?? []).forEach(visit);
  };
  (root?.children ?? []).forEach(visit);
  return read.sort();
}
const reader = expected.screenReader;
// The client area's objects, with the name label saying LABEL and the picture named PICTURE (null:
// no picture, and nothing to read).
const readOutOfWindow = (label, picture) => [
  [reader.memo.role, expected.window.caption], [reader.name.role, label], [reader.name.role, expected.credit],
  ...(picture === null ? [] : [[reader.picture.role, picture]]),
].sort();
const readOutOfDialog = () => [[reader.dialog.role, expected.missingMars.caption], ...[
  [reader.dialog.symbol.role, reader.dialog.symbol.name], [reader.dialog.text.role, missingMarsText],
  ...expected.missingMars.buttons.map((button) => [reader.dialog.buttons.role, button]),
].sort()];

// axe-core's accessibility rules on the page as it is now: no serious or critical violation.
// The moderate and minor ones are printed.
// axe-core on the page as it is now: no finding of any impact.
async function checkAccessibility(page, when) {
  await check(`axe-core finds nothing ${when}`, async () => {
    if (!(await page.evaluate(() => 'axe' in window)))
      await page.addScriptTag({ url: `${server.url}/axe.min.js` });
    assert.deepEqual(await page.evaluate(axeFindings, axeTags), []);
  });
}

// A new tab of its own, with nothing cached and no service worker, unless it opens in `context`.
const newTab = async (context = null) => (context ?? await browser.createBrowserContext()).newPage();

// A tab with the program started in it, and the problems the page reports.
async function start(width = 1400, context = null, address = 'orbiterra.html', viewport = {}) {
  const page = await newTab(context);
  await page.setViewport({ width, height: 800, ...viewport });
  page.problems = [];
  tabs.push(page);
  page.on('pageerror', (error) => page.problems.push(error.message));
  page.on('console', (message) => {
    // The browser's own lines on failed loads are what some tests provoke.
    if (message.type() === 'error' && !message.text().startsWith('Failed to load resource'))
      page.problems.push(message.text());
  });
  page.setDefaultTimeout(stretched(30000));
  const begun = Date.now();
  await page.goto(`${server.url}/${address}`, { waitUntil: 'domcontentloaded' });
  await element(page, MENU_BAR);
  recordStartup(Date.now() - begun);
  page.setDefaultTimeout(stretched(30000));
  return page;
}

// Chooses COMMAND of the menu of PLANET with the mouse.
async function click(page, planet, command) {
  await page.locator(barItem(planet)).click();
  await page.locator(menuItem(planet, command)).click();
}

// Chooses entry COMMAND (0 or 1) of bar entry BAR (0 to 5) with the keyboard: F10 takes the
// menu bar, the arrows walk it, Return chooses.
async function key(page, bar, command) {
  await page.keyboard.press('F10');
  for (let i = 0; i < bar; i += 1)
    await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowDown');
  for (let i = 0; i < command; i += 1)
    await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
}

async function screenshot(page, name) {
  await page.screenshot({ path: path.join(screenshotFolder, `web-${name}.png`) });
}

// The client area as the screen shows it, compared in the browser with the picture file: every
// opaque pixel of the picture must be on the screen at 40,240.
async function pictureShownAt40x240(page, pictureFile) {
  const shot = Buffer.from(await (await element(page, CLIENT)).screenshot());
  const picture = await readFile(path.join(folder, pictureFile));
  return page.evaluate(`(${comparePicture})(${JSON.stringify(shot.toString('base64'))}, `
    + `${JSON.stringify(picture.toString('base64'))}, { x: 40, y: 240, width: 712 })`);
}

const memoValue = async (page) => (await element(page, MEMO)).evaluate((memo) => memo.value);
const memoText = async (page) => (await memoValue(page)).replace(/\n/g, '\r\n');

// The labels of the client area whose text is TEXT, each with its font and its place in the
// client area.
const labelsSaying = (page, text) => page.$$eval(`${CLIENT} .orbiterra-label`, (labels, wanted) => labels
  .filter((label) => label.textContent === wanted).map((label) => {
    const style = getComputedStyle(label);
    const box = label.getBoundingClientRect();
    const client = label.closest('.orbiterra-client').getBoundingClientRect();
    return { font: [style.fontWeight, style.fontSize, style.fontFamily.split(',')[0].replace(/"/g, '')],
      at: [box.x - client.x, box.y - client.y] };
  }), text);

// The browser offline for the tab and for its service worker, as with the network cable out;
// resolves to the function that brings both back online.
async function takeOffline(tab) {
  const conditions = (offline) => ({ offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  const worker = await tab.browserContext().waitForTarget((target) => target.type() === 'service_worker');
  const session = await worker.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', conditions(true));
  await tab.setOfflineMode(true);
  return async () => {
    await tab.setOfflineMode(false);
    await session.send('Network.emulateNetworkConditions', conditions(false));
    await session.detach();
  };
}

try {
  console.log('== start-up');
  const page = await start();
  await check('the window opens with its title, at 607,40, with a client area of 712 x 439', async () => {
    const frame = await (await page.waitForSelector(WINDOW, { visible: true })).boundingBox();
    assert.equal(await textOf(page, `${WINDOW} .orbiterra-title`), 'Orbiterra');
    assert.deepEqual([frame.x, frame.y], [607, 40]);
    const client = await (await element(page, CLIENT)).boundingBox();
    assert.deepEqual([client.width, client.height], [712, 439]);
  });
  await check('the menu bar has the planets and Beenden, each planet Information and Bild', async () => {
    const captions = await page.$$eval(`${MENU_BAR} ${aria('menuitem')}`, (items) => items.filter((item) => item.closest('[role="menu"]') === null)
      .map((item) => item.textContent));
    assert.deepEqual(captions, ['Mars', 'Saturn', 'Jupiter', 'Uranus', 'Venus', 'Beenden']);
    const menus = await page.$$eval('[role="menu"]', (menus) =>
      menus.map((menu) => Array.from(menu.querySelectorAll('[role="menuitem"]'), (item) => item.textContent).join('|')));
    assert.deepEqual(menus, Array(5).fill('Information|Bild'));
  });
  await check('the memo starts empty', async () => assert.equal(await memoValue(page), ''));
  await check('the memo is named by the window\'s title', async () => {
    assert.equal(await count(page, aria('textbox', 'Orbiterra')), 1);
  });
  await screenshot(page, 'start');
  await checkAccessibility(page, 'at start-up');
  await page.locator(barItem('Mars')).click();
  await page.waitForSelector(aria('menu', 'Mars'), { visible: true });
  await checkAccessibility(page, 'with a menu open');
  await page.keyboard.press('Escape');
  await gone(page, aria('menu', 'Mars'));

  console.log('== the window painted before the program runs');
  // The program has taken over the window once it has given the credit line its measured width:
  // the page's style sheet gives it none.
  const programStarted = (tab) => waitFor('the program', () => tab.evaluate(() =>
    Array.from(document.querySelectorAll('.orbiterra-label')).some((label) => !['', '0px'].includes(label.style.width))));
  const iconLoaded = async (tab, shown = WINDOW) => (await element(tab, `${shown} img`)).evaluate((img) =>
    img.complete || new Promise((resolve) => { img.onload = resolve; }));
  // The window's elements as a tree of tags, attributes and texts.
  const windowMarkup = async (tab) => (await element(tab, WINDOW)).evaluate((root) => ({
    tree: (function tree(node) {
      if (node.nodeType === Node.TEXT_NODE)
        return node.data;
      return [node.localName, Array.from(node.attributes, (attribute) => `${attribute.name}=${attribute.value}`).sort(),
        Array.from(node.childNodes, tree)];
    })(root),
    memo: root.querySelector('textarea').value,
  }));
  // The rules of the page's style sheets, the ones in its markup and the ones made in script.
  const styleRules = (tab) => tab.evaluate(() => [...document.styleSheets, ...document.adoptedStyleSheets]
    .flatMap((sheet) => Array.from(sheet.cssRules, (rule) => rule.cssText)).join('\n'));
  {
    const letGo = ['/orbiterra.js', '/orbiterra.wasm'].map(holdBack);
    const early = await start();
    await check('the page shows the whole window, its menu bar and its credit line before the program has loaded', async () => {
      // (Found in the markup: while the program's files are held back the page has not loaded,
      // and Chromium may not have built its accessibility tree yet.)
      await early.waitForSelector('section.orbiterra-window', { visible: true });
      await early.waitForSelector(`section.orbiterra-window ::-p-text(${expected.credit})`, { visible: true });
      assert.equal(await count(early, '[role="menubar"] [role="menuitem"]'), 16);
      assert.equal(await count(early, '#loading, [role="status"]'), 0, 'no loading line');
      await iconLoaded(early, 'section.orbiterra-window');
    });
    await screenshot(early, 'painted');
    // Saturn > Bild from the keyboard while nothing of the program has loaded, then
    // Venus > Information with the mouse once the page's script runs.
    await key(early, 1, 1);
    letGo[0]();
    await waitFor('the page\'s script', () => early.evaluate(() => typeof Module.page === 'object' && Module.page.windows.size === 1));
    await click(early, 'Venus', 'Information');
    await check('until the program runs, menu choices wait, and then run in order', async () => {
      assert.equal(await memoValue(early), '');
      letGo[1]();
      await programStarted(early);
      await waitFor('Saturn\'s picture and Venus\' information', async () =>
        (await textOf(early, `${WINDOW} .orbiterra-label`)) === 'Saturn' && (await memoText(early)) === venusText);
      const result = await pictureShownAt40x240(early, 'saturn.png');
      assert.equal(result.different, 0);
    });
    await early.close();

    const release = holdBack('/orbiterra.wasm');
    const still = await start();
    await still.waitForSelector(`${WINDOW} ::-p-text(Bilder: eigene Zeichnungen)`, { visible: true });
    await iconLoaded(still);
    const before = Buffer.from(await still.screenshot());
    // The browser's count of layouts of the page.
    const layouts = async () => (await still.metrics()).LayoutCount;
    const frames = () => nextFrames(still);
    await frames();
    const layoutsBefore = await layouts();
    release();
    await check('the window the program takes over looks exactly as painted before it ran, and is laid out once more at most', async () => {
      await programStarted(still);
      await frames();
      // The credit line's new size is laid out with the next frame; nothing the program does
      // while it starts makes the browser lay out the page at once.
      assert.ok((await layouts()) - layoutsBefore <= 1, `${(await layouts()) - layoutsBefore} layouts`);
      assert.ok(Buffer.from(await still.screenshot()).equals(before), 'the screen changed when the program started');
    });
    const built = await start(1400, null, 'built.html');
    await check('the window taken over is the one the program builds: same elements, attributes, styles, text', async () => {
      await programStarted(built);
      assert.equal(await count(built, 'section.orbiterra-window'), 1);
      assert.deepEqual(await windowMarkup(still), await windowMarkup(built));
      // The page's sheet holds the window's style as the program makes it, and then the places
      // the program gives the window's elements.
      const made = await styleRules(built);
      assert.ok(made.includes('.orbiterra-window'), 'the program made no style sheet');
      assert.ok((await styleRules(still)).includes(made), 'the page\'s sheet lacks the program\'s style');
    });
    await still.close();
    await built.close();
  }

  console.log('== a menu opened under a still pointer');
  await check('the keyboard keeps the focus in a menu that opens under the pointer', async () => {
    await page.locator(barItem('Saturn')).click();
    const box = await (await page.waitForSelector(menuItem('Saturn', 'Information'), { visible: true })).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    for (let round = 0; round < 10; round += 1) {
      await page.keyboard.press('F10');
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowDown');
      // Two frames, in which a menu newly under the pointer gets its mouse events.
      await nextFrames(page);
      assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Bild', `round ${round + 1}`);
      await page.keyboard.press('Escape');
      await page.keyboard.press('Escape');
    }
    await page.mouse.move(0, 0);
  });

  console.log('== Saturn > Bild with the mouse');
  await click(page, 'Saturn', 'Bild');
  await check('the picture shows unscaled at 40,240', async () => {
    const seen = await waitFor('the picture', async () => {
      const result = await pictureShownAt40x240(page, 'saturn.png');
      return result.compared > 1000 && result.different === 0 && result;
    }, 10000);
    assert.deepEqual(seen.size, [280, 150]);
  });
  await check('the label shows the name in bold 23 px Arial Nova', async () => {
    const labels = await labelsSaying(page, 'Saturn');
    assert.equal(labels.length, 1);
    assert.deepEqual(labels[0].font, ['700', '23px', 'Arial Nova']);
    assert.deepEqual(labels[0].at, [80, 207]);
  });
  await screenshot(page, 'saturn-bild');
  await check('a screen reader reads the text box, the name and the picture named Saturn', async () =>
    assert.deepEqual(await readOut(page, `${WINDOW} .orbiterra-client`), readOutOfWindow('Saturn', 'Saturn')));
  await click(page, 'Saturn', 'Information');
  await check('the emptied picture box is read as nothing', async () => {
    await waitFor('Saturn\'s information', async () => (await memoText(page)) === informationText(planet('Saturn')));
    assert.deepEqual(await readOut(page, `${WINDOW} .orbiterra-client`), readOutOfWindow('Saturn', null));
  });

  console.log('== Venus > Information with the keyboard');
  await key(page, 4, 0);
  await check('the memo holds the exact text', async () => {
    await waitFor('the memo to change', async () => (await memoText(page)) !== informationText(planet('Saturn')));
    assert.equal(await memoText(page), venusText);
  });
  await screenshot(page, 'venus-information');
  await check('the memo is read-only but its text can be selected', async () => {
    await page.locator(MEMO).click();
    await page.keyboard.press('End');
    await page.keyboard.type('x');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    assert.equal(await memoText(page), venusText);
    const selected = await (await element(page, MEMO)).evaluate((memo) => memo.selectionEnd - memo.selectionStart);
    assert.equal(selected, (await memoValue(page)).length);
  });
  await check('the memo shows no scroll bars', async () => {
    const overflow = await (await element(page, MEMO)).evaluate((memo) => [getComputedStyle(memo).overflowX, getComputedStyle(memo).overflowY,
      memo.clientWidth === memo.offsetWidth - 2]);
    assert.deepEqual(overflow, ['hidden', 'hidden', true]);
  });

  console.log('== commands in a row wait for the one before');
  heldPicture = '/jupiter.png';
  await click(page, 'Jupiter', 'Bild');
  await click(page, 'Uranus', 'Information');
  await check('while Jupiter\'s picture loads, Uranus > Information waits', async () => {
    await waitFor('the request for the picture', () => releaseHeld);
    // Uranus' choice has reached the page by now: the menu closed after it.
    await gone(page, aria('menu', 'Uranus'));
    assert.equal(await memoText(page), venusText);
    heldPicture = null;
    releaseHeld();
    await waitFor('Uranus\' information', async () => (await memoText(page)) === informationText(planet('Uranus')));
    const result = await pictureShownAt40x240(page, 'jupiter.png');
    assert.equal(result.different, 0);
  });
  await check('new text shows from its first line, though the old one was scrolled to its end', async () => {
    assert.equal(await (await element(page, MEMO)).evaluate((memo) => [memo.scrollTop, memo.selectionStart, memo.selectionEnd].join()),
      '0,0,0');
  });

  console.log('== a missing picture, answered with Escape');
  await rm(path.join(folder, 'mars.png'));
  await key(page, 0, 1);
  const dialogText = `${DIALOG} .orbiterra-dialog-text`;
  await check('the error dialog opens with the symbol, the exact text and OK focused', async () => {
    await page.waitForSelector(DIALOG, { visible: true });
    assert.equal(await textOf(page, dialogText), missingMarsText);
    // Chromium's accessibility tree calls role="img" an image.
    assert.equal(await count(page, `${DIALOG} ${aria('image', 'Fehler')}`), 1);
    assert.deepEqual(await page.$$eval(`${DIALOG} ${aria('button')}`, (buttons) => buttons.map((button) => button.textContent)),
      ['OK', 'Abort']);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'OK');
  });
  await screenshot(page, 'error-dialog');
  await checkAccessibility(page, 'with the error dialog open');
  await check('a screen reader reads the dialog as an alert with its symbol, text and buttons', async () => {
    // (Its title bar is left out, as the window's is: on the desktop it is the window's frame.)
    const parts = [...await readOut(page, `${DIALOG} .orbiterra-dialog-body`), ...await readOut(page, `${DIALOG} .orbiterra-dialog-buttons`)];
    assert.deepEqual([await readOut(page, DIALOG, { own: true }), ...parts.sort()], readOutOfDialog());
    // The English text and Abort, in a German page, are read in English.
    assert.deepEqual(await page.$$eval(`${DIALOG} .orbiterra-dialog-text, ${DIALOG} ${aria('button', 'Abort')}`,
      (english) => english.map((element) => element.closest('[lang]').lang)), ['en', 'en']);
  });
  await check('the window takes no mouse click while the dialog is open', async () => {
    // The modal dialog takes the window out of the accessibility tree: the menu bar's entry is
    // found by its text.
    const venus = await (await element(page, '[role="menubar"] ::-p-text(Venus)')).boundingBox();
    await page.mouse.click(venus.x + venus.width / 2, venus.y + venus.height / 2);
    await nextFrames(page);
    assert.equal(await count(page, aria('menu', 'Venus')), 0, 'the menu bar took the click');
    assert.equal(await count(page, DIALOG), 1);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'OK');
  });
  await page.keyboard.press('Escape');
  await check('Escape closes the dialog, the label says Mars and the old picture stays', async () => {
    await gone(page, DIALOG);
    assert.equal((await labelsSaying(page, 'Mars')).length, 1);
    assert.equal((await pictureShownAt40x240(page, 'jupiter.png')).different, 0);
  });
  await click(page, 'Venus', 'Information');
  await check('the window goes on working', async () => {
    await waitFor('Venus\' information', async () => (await memoText(page)) === venusText);
  });

  console.log('== the keyboard focus, in the page\'s own colours and in forced colours');
  // Each element that takes the keyboard, photographed with the focus and without it (the focus
  // moved on by the keyboard, as a pupil moves it), with what lies 4 pixels around it, where an
  // outline goes: the two must differ.
  const looksFocused = async (tab, selector, moveAway) => {
    const box = await (await element(tab, selector)).boundingBox();
    const clip = { x: box.x - 4, y: box.y - 4, width: box.width + 8, height: box.height + 8 };
    // (Each photograph once the focus has been painted: a busy machine paints later.)
    await nextFrames(tab);
    const focused = Buffer.from(await tab.screenshot({ clip }));
    await moveAway();
    await nextFrames(tab);
    return !focused.equals(Buffer.from(await tab.screenshot({ clip })));
  };
  for (const forcedColors of ['none', 'active']) {
    const tab = await start();
    // (puppeteer's own call knows no forced-colors: Chromium's protocol does.)
    const session = await tab.createCDPSession();
    await session.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: forcedColors }] });
    const when = forcedColors === 'active' ? 'with forced colours' : 'without forced colours';
    await check(`${when}, the media query says so`, async () => {
      assert.equal(await tab.evaluate(() => matchMedia('(forced-colors: active)').matches), forcedColors === 'active');
    });
    const focusIsOn = (text) => waitFor(`the focus on ${text}`, () => tab.evaluate((wanted) => document.activeElement.textContent === wanted, text));
    await check(`${when}, every entry of the menu bar and of every menu, the text box and the dialog's buttons show the focus, the close button the pointer`, async () => {
      const bar = [...expected.planets.map((shown) => shown.name), expected.end];
      await tab.keyboard.press('F10');
      for (const [at, entry] of bar.entries()) {
        await focusIsOn(entry);
        assert.ok(await looksFocused(tab, barItem(entry), () => tab.keyboard.press('ArrowRight')), entry);
        if (at < bar.length - 1)
          await focusIsOn(bar[at + 1]);
      }
      await tab.keyboard.press('Escape');
      for (const [at, { name }] of expected.planets.entries()) {
        await tab.keyboard.press('F10');
        for (let i = 0; i < at; i += 1)
          await tab.keyboard.press('ArrowRight');
        await tab.keyboard.press('ArrowDown');
        const [first, second] = expected.commands;
        await focusIsOn(first);
        assert.ok(await looksFocused(tab, menuItem(name, first), () => tab.keyboard.press('ArrowDown')), `${name} > ${first}`);
        await focusIsOn(second);
        assert.ok(await looksFocused(tab, menuItem(name, second), () => tab.keyboard.press('ArrowUp')), `${name} > ${second}`);
        await tab.keyboard.press('Escape');
        await tab.keyboard.press('Escape');
      }
      await tab.focus(MEMO);
      assert.ok(await looksFocused(tab, MEMO, () => tab.keyboard.press('Tab')), 'the text box');
      // The close button takes no keyboard focus (the keyboard closes with Beenden): it is
      // shown under the pointer, against the pointer elsewhere.
      const close = `${WINDOW} .orbiterra-titlebar button`;
      const closeBox = await (await element(tab, close)).boundingBox();
      await tab.mouse.move(closeBox.x + closeBox.width / 2, closeBox.y + closeBox.height / 2);
      assert.ok(await looksFocused(tab, close, () => tab.mouse.move(1, 700)), 'the close button under the pointer');
      await key(tab, 0, 1); // mars.png is gone
      await tab.waitForSelector(DIALOG, { visible: true });
      await screenshot(tab, `error-dialog-forced-colors-${forcedColors}`);
      assert.ok(await looksFocused(tab, `${DIALOG} ${aria('button', 'OK')}`, () => tab.keyboard.press('Tab')), 'OK');
      assert.ok(await looksFocused(tab, `${DIALOG} ${aria('button', 'Abort')}`, () => tab.keyboard.press('Tab')), 'Abort');
      await tab.keyboard.press('Escape');
      await gone(tab, DIALOG);
    });
    await key(tab, 1, 1);
    await tab.keyboard.press('F10');
    await tab.keyboard.press('ArrowDown');
    await screenshot(tab, `menu-forced-colors-${forcedColors}`);
    await tab.close();
  }

  console.log('== a picture whose server announces 1 TiB and breaks the connection');
  await page.evaluate(() => { Module.page.fetchResourceOfTest = Module.page.fetchResource; });
  for (let attempt = 1; attempt <= 4; attempt += 1) {
    await page.evaluate(() => {
      Module.page.fetchResource = (name) => Module.page.fetchResourceOfTest(`huge/${name}`);
    });
    await click(page, 'Venus', 'Bild');
    await check(`the too-large dialog, and no error escapes to the page (try ${attempt})`, async () => {
      await page.waitForSelector(DIALOG, { visible: true });
      assert.match(await textOf(page, dialogText), /^File "venus\.png" is too large for a picture/);
      await page.keyboard.press('Escape');
      await gone(page, DIALOG);
      // Once the server has broken the connection, what the page makes of it has arrived two
      // frames later.
      await waitFor('the broken connection', () => hugeBroken >= attempt);
      await nextFrames(page);
    });
  }
  await page.evaluate(() => { Module.page.fetchResource = Module.page.fetchResourceOfTest; });

  console.log('== Abort');
  await click(page, 'Mars', 'Bild');
  await page.locator(`${DIALOG} ${aria('button', 'Abort')}`).click();
  await check('Abort ends the program: the window goes and the page says so', async () => {
    await gone(page, WINDOW);
    assert.equal(await count(page, 'section.orbiterra-window'), 0);
    assert.equal(await textOf(page, aria('status')), 'Orbiterra wurde beendet.');
  });
  await screenshot(page, 'ended');

  console.log('== Beenden and the close button');
  for (const [how, end] of [
    ['Beenden', (tab) => tab.locator(aria('menuitem', 'Beenden')).click()],
    ['Beenden from the keyboard', (tab) => key(tab, 5, -1)],
    ['the close button', (tab) => tab.locator(aria('button', 'Schließen')).click()],
  ]) {
    const tab = await start();
    await tab.waitForSelector(WINDOW, { visible: true });
    await end(tab);
    await check(`${how} ends the program`, async () => {
      await gone(tab, WINDOW);
      assert.equal(await count(tab, 'section.orbiterra-window'), 0);
      assert.equal(await textOf(tab, aria('status')), 'Orbiterra wurde beendet.');
      assert.deepEqual(tab.problems, []);
    });
    await tab.close();
  }

  console.log('== offline, after a first visit');
  const context = await browser.createBrowserContext();
  const visit = await start(1400, context);
  await check('a first visit installs the service worker, which keeps the program and the pictures', async () => {
    await visit.evaluate(async () => { await navigator.serviceWorker.ready; });
    const kept = await waitFor('the cache', () => visit.evaluate(async () => {
      const names = await caches.keys();
      if (names.length !== 1)
        return false;
      const files = (await (await caches.open(names[0])).keys()).map((request) => new URL(request.url).pathname.slice(1));
      return files.includes('venus.png') && files.sort();
    }));
    // mars.png is gone from the server since the test of a missing picture.
    assert.deepEqual(kept, ['jupiter.png', 'orbiterra-16.png', 'orbiterra-192.png', 'orbiterra-32.png', 'orbiterra-512.png',
      'orbiterra-noscript.css', 'orbiterra-start.js', 'orbiterra.css', 'orbiterra.html', 'orbiterra.js',
      'orbiterra.wasm', 'orbiterra.webmanifest', 'saturn.png', 'uranus.png', 'venus.png']);
  });
  const online = await takeOffline(visit);
  await cp(path.join(folder, 'saturn.png'), path.join(folder, 'saturn.png.kept'));
  await rm(path.join(folder, 'saturn.png'));
  await visit.reload();
  await check('offline, the page starts from the cache', async () => {
    await element(visit, MENU_BAR);
    await visit.waitForSelector(WINDOW, { visible: true });
  });
  await key(visit, 4, 0);
  await check('offline, Information shows the text', async () => {
    await waitFor('the memo', async () => (await memoText(visit)) === venusText);
  });
  await click(visit, 'Saturn', 'Bild');
  await check('offline, Bild shows the copy the first visit fetched', async () => {
    await waitFor('the picture', async () => {
      const result = await pictureShownAt40x240(visit, 'saturn.png.kept');
      return result.compared > 1000 && result.different === 0;
    }, 10000);
  });
  await screenshot(visit, 'offline-saturn-bild');
  await online();
  await click(visit, 'Saturn', 'Bild');
  await check('online again, Bild fetches anew: a picture gone from the server gives the error dialog', async () => {
    await visit.waitForSelector(DIALOG, { visible: true });
    assert.match(await textOf(visit, dialogText), /^Unable to open file "saturn\.png"/);
    await visit.keyboard.press('Escape');
    await gone(visit, DIALOG);
  });
  await context.close();

  console.log('== a narrow page');
  const narrow = await start(1000);
  await check('the window moves left only as far as it must to stay whole', async () => {
    const frame = await (await narrow.waitForSelector(WINDOW, { visible: true })).boundingBox();
    assert.equal(frame.x + frame.width, 1000);
    assert.ok(frame.x > 0 && frame.x < 607);
  });
  await check('Tab reaches the menu bar first, and a menu opens and says so', async () => {
    await narrow.keyboard.press('Tab');
    const mars = await element(narrow, barItem('Mars'));
    assert.equal(await mars.evaluate((item) => item === document.activeElement), true);
    await narrow.keyboard.press('ArrowDown');
    assert.equal(await mars.evaluate((item) => item.getAttribute('aria-expanded')), 'true');
    assert.equal(await narrow.evaluate(() => document.activeElement.textContent), 'Information');
    await narrow.keyboard.press('Escape');
    assert.equal(await mars.evaluate((item) => item.getAttribute('aria-expanded')), 'false');
  });

  console.log('== every screen, from a phone to a wide one, and a wide one at 200 % and 400 %');
  // The page at each width in CSS pixels, on a touch screen (a zoom gives fewer CSS pixels, each
  // of more screen pixels). Where the window fits (its 712 pixels and two borders) it stays as
  // designed; where it does not, it is laid out narrow: in neither does anything need sideways
  // scrolling.
  const screens = [
    { name: 'phone-320', width: 320, zoom: 1 }, { name: 'phone-390', width: 390, zoom: 1 },
    { name: 'tablet-768', width: 768, zoom: 1 }, { name: 'wide-1280', width: 1280, zoom: 1 },
    { name: 'wide-1280-at-200', width: 640, zoom: 2 }, { name: 'wide-1280-at-400', width: 320, zoom: 4 },
  ];
  const noSidewaysScrolling = (tab) => tab.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth);
  const within = async (tab, selector) => {
    const box = await (await element(tab, selector)).boundingBox();
    const width = await tab.evaluate(() => document.documentElement.clientWidth);
    return box.width > 0 && box.x >= 0 && box.x + box.width <= width;
  };
  const tap = async (tab, selector) => (await element(tab, selector)).tap();
  // Uranus' picture wider than any narrow page, 600 pixels.
  await cp(path.join(folder, 'uranus.png'), path.join(folder, 'uranus.png.kept'));
  await cp(path.join(here, '..', 'data', 'wide-600x120.png'), path.join(folder, 'uranus.png'));
  for (const screen of screens) {
    const tab = await start(screen.width, null, 'orbiterra.html', { height: 700, deviceScaleFactor: screen.zoom, hasTouch: true });
    const designed = screen.width >= 714;
    await check(`${screen.name}: the window is ${designed ? 'as designed' : 'the page\'s width, laid out narrow'}, and nothing needs sideways scrolling`, async () => {
      const frame = await (await tab.waitForSelector(WINDOW, { visible: true })).boundingBox();
      const client = await (await element(tab, CLIENT)).boundingBox();
      if (designed) {
        assert.deepEqual([client.width, client.height], [712, 439]);
        assert.ok(frame.x + frame.width <= screen.width);
      } else {
        assert.deepEqual([frame.x, frame.width], [0, screen.width]);
      }
      assert.ok(await noSidewaysScrolling(tab));
    });
    await check(`${screen.name}: every planet's Information, chosen by touch, shows its whole text inside the page`, async () => {
      for (const { name } of expected.planets) {
        await tap(tab, barItem(name));
        await tap(tab, menuItem(name, 'Information'));
        await waitFor(`${name}' information`, async () => (await memoText(tab)) === informationText(planet(name)));
        const fits = await (await element(tab, MEMO)).evaluate((memo) => memo.scrollHeight <= memo.clientHeight && memo.scrollTop === 0);
        assert.ok(fits, `${name}'s text is not whole in the memo`);
        assert.ok(await within(tab, MEMO), 'the memo lies outside the page');
        assert.ok(await noSidewaysScrolling(tab), `sideways scrolling with ${name}'s text`);
      }
    });
    await check(`${screen.name}: Bild by touch shows the name and the picture, ${designed ? 'unscaled' : 'scaled down to the page\'s width'}`, async () => {
      await tap(tab, barItem('Uranus'));
      await tap(tab, menuItem('Uranus', 'Bild'));
      await waitFor('the name', async () => (await labelsSaying(tab, 'Uranus')).length === 1);
      const canvas = `${CLIENT} .orbiterra-image canvas`;
      await tab.waitForSelector(canvas, { visible: true });
      assert.ok(await within(tab, canvas), 'the picture lies outside the page');
      const [shown, natural, room] = await (await element(tab, canvas)).evaluate((picture) => {
        const client = picture.closest('.orbiterra-client');
        const style = getComputedStyle(client);
        return [picture.getBoundingClientRect().width, picture.width,
          client.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)];
      });
      if (designed) {
        assert.equal((await pictureShownAt40x240(tab, 'uranus.png')).different, 0);
      } else {
        // As wide as it is, or as the room there is where that is less.
        assert.ok(Math.abs(shown - Math.min(natural, room)) < 1, `the picture takes ${shown} of its ${natural} pixels in ${room}`);
      }
      assert.ok(await noSidewaysScrolling(tab));
    });
    await check(`${screen.name}: the keyboard chooses as on the desktop`, async () => {
      await key(tab, 4, 0);
      await waitFor('Venus\' information', async () => (await memoText(tab)) === venusText);
    });
    await screenshot(tab, `layout-${screen.name}`);
    await check(`${screen.name}: the error dialog, opened by touch, lies inside the page and answers`, async () => {
      await tap(tab, barItem('Mars'));
      await tap(tab, menuItem('Mars', 'Bild')); // mars.png is gone
      await tab.waitForSelector(DIALOG, { visible: true });
      assert.ok(await within(tab, DIALOG), 'the dialog lies outside the page');
      await screenshot(tab, `layout-${screen.name}-error-dialog`);
      await tap(tab, `${DIALOG} ${aria('button', 'OK')}`);
      await gone(tab, DIALOG);
      assert.ok(await noSidewaysScrolling(tab));
    });
    await tab.close();
  }
  await cp(path.join(folder, 'uranus.png.kept'), path.join(folder, 'uranus.png'));

  console.log('== the page opened as a file, and a folder without the program');
  const asFile = await newTab();
  await asFile.goto(`file://${path.join(folder, 'orbiterra.html')}`);
  await check('opened as a file, the page says that it must be served, and how', async () => {
    const line = await textOf(asFile, aria('alert'));
    assert.match(line, /Webserver.*python3 -m http\.server/);
  });
  await rm(path.join(folder, 'orbiterra.wasm'));
  const broken = await newTab();
  await broken.goto(`${server.url}/orbiterra.html`);
  await check('without its .wasm, the page says that Orbiterra could not be loaded', async () => {
    assert.match(await textOf(broken, aria('alert')), /^Orbiterra (konnte nicht geladen werden|wurde wegen eines Fehlers beendet)\.$/);
  });
} finally {
  await browser.close();
  await server.close();
  await rm(folder, { recursive: true, force: true });
}
finish();
