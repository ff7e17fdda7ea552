// Makes the README's screenshot of the web version: the page in headless chromium, Jupiter >
// Information and then Jupiter > Bild chosen with the keyboard, the window cut out.
//   node tools/readme_web_screenshot.mjs SITE_FOLDER OUTPUT_PNG
// (run from tests/web/ or with its node_modules on NODE_PATH: it uses the tests' browser helpers)
import path from 'node:path';
import { launchChromium, serveFolder } from '../tests/web/browser.mjs';

const [site, output] = process.argv.slice(2);
const server = await serveFolder(site);
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 560 });
  await page.goto(`${server.url}/orbiterra.html`);
  await page.waitForSelector('::-p-aria([role="menubar"])');
  for (const command of [0, 1]) {
    await page.keyboard.press('F10');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    if (command)
      await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
  }
  await page.waitForFunction(() => !document.querySelector('.orbiterra-image canvas').hidden
    && document.querySelector('textarea').value !== '');
  const window = await page.waitForSelector('::-p-aria([name="Orbiterra"][role="region"])');
  await window.screenshot({ path: path.resolve(output) });
} finally {
  await browser.close();
  await server.close();
}
