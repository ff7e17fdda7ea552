// What the web version's end-to-end tests expect, shared by the Chromium test (e2e.mjs), the
// one that runs in every engine (engines_e2e.mjs) and the update test (update_e2e.mjs): read
// from tests/expected.json, where the tests of every language find it.
import { readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';

export const expected = JSON.parse(readFileSync(new URL('../expected.json', import.meta.url), 'utf8'));

// A planet's memo text after Information: each line followed by CR LF.
export const informationText = (planet) => planet.information.map((line) => `${line}\r\n`).join('');
export const planet = (name) => expected.planets.find((candidate) => candidate.name === name);
export const venusText = informationText(planet('Venus'));

// The dialog's text as the page shows it, with LF line breaks.
export const missingMarsText = expected.missingMars.text.join('\n');

// Runs in the page, given as its source: compares a screenshot (PNG, base64) with a picture file
// (PNG, base64) whose top-left corner is at `at.x`,`at.y` CSS pixels of a screenshot `at.width`
// CSS pixels wide. Every opaque pixel of the picture must be on the screen, each channel within
// 2. Resolves to the number of pixels compared and of those that differ.
export async function comparePicture(shotBase64, pictureBase64, at) {
  const pixels = async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), { colorSpaceConversion: 'none' });
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    return { width: bitmap.width, height: bitmap.height, data: context.getImageData(0, 0, bitmap.width, bitmap.height).data };
  };
  const screen = await pixels(shotBase64);
  const wanted = await pixels(pictureBase64);
  const scale = screen.width / at.width;
  let compared = 0;
  let different = 0;
  for (let y = 0; y < wanted.height; y += 1) {
    for (let x = 0; x < wanted.width; x += 1) {
      const w = (y * wanted.width + x) * 4;
      if (wanted.data[w + 3] !== 255)
        continue;
      const s = (Math.round((at.y + y) * scale) * screen.width + Math.round((at.x + x) * scale)) * 4;
      compared += 1;
      if ([0, 1, 2].some((c) => Math.abs(wanted.data[w + c] - screen.data[s + c]) > 2))
        different += 1;
    }
  }
  return { compared, different, size: [wanted.width, wanted.height] };
}

// Runs in the page, given as its source: whether two screenshots (PNG, base64) of the page
// differ in `rect` (CSS pixels, with what lies 4 pixels around it, where an outline goes).
export async function regionsDiffer(firstBase64, secondBase64, rect) {
  const region = async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), { colorSpaceConversion: 'none' });
    const scale = bitmap.width / innerWidth;
    const [x, y] = [Math.max(0, Math.floor((rect.x - 4) * scale)), Math.max(0, Math.floor((rect.y - 4) * scale))];
    const [width, height] = [Math.ceil((rect.width + 8) * scale), Math.ceil((rect.height + 8) * scale)];
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(bitmap, x, y, width, height, 0, 0, width, height);
    return context.getImageData(0, 0, width, height).data;
  };
  const [first, second] = await Promise.all([region(firstBase64), region(secondBase64)]);
  return first.some((value, i) => value !== second[i]);
}

// Whether the screen of `tab` (an engine of browser.mjs) shows the picture `file` unscaled at
// 40,240 of the window's client area, compared in the page with comparePicture: some pixels
// compared, none different.
export async function pictureOnScreen(tab, file) {
  const shot = await tab.screenshot();
  const picture = await readFile(file);
  const at = await tab.evaluate(() => {
    const client = document.querySelector('.orbiterra-client').getBoundingClientRect();
    return { x: client.left + 40, y: client.top + 240, width: innerWidth };
  });
  const result = await tab.evaluate(comparePicture, shot.toString('base64'), picture.toString('base64'), at);
  return result.compared > 1000 && result.different === 0;
}
