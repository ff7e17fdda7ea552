// Puts the main window into the web page as the program shows it at its start, so that the
// browser paints it before the program has loaded: runs the program under jsdom up to its first
// wait for an event and writes the page with the window's elements and style in it. The program
// takes these elements over when it starts.
//
//   node prerender_window.mjs TEMPLATE_HTML PROGRAM_JS PROGRAM_WASM OUTPUT_HTML
//
// jsdom lays nothing out: sizes the program measures (a label's text) are 0 here, and the
// program sets them when it runs; a label shows its text whatever its box's size.
import { readFile, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

const { JSDOM } = createRequire(import.meta.url)('jsdom');
const [templateFile, programFile, wasmFile, outputFile] = process.argv.slice(2);
const [template, program, wasm] = await Promise.all(
  [readFile(templateFile, 'utf8'), readFile(programFile, 'utf8'), readFile(wasmFile)]);

// The template's scripts do not run here: the program gets its code from this tool.
const dom = new JSDOM(template, { url: 'https://localhost/orbiterra.html', runScripts: 'outside-only' });
const { window } = dom;
window.TextDecoder = TextDecoder;
const firstWait = new Promise((resolve, reject) => {
  window.Module = {
    instantiateWasm(imports, receiveInstance) {
      WebAssembly.instantiate(wasm, imports)
        .then((made) => receiveInstance(made.instance, made.module), reject);
      return {};
    },
    onAbort: (what) => reject(new Error(`the program stopped: ${what}`)),
    printErr: (line) => process.stderr.write(`${line}\n`),
  };
  window.addEventListener('error', (event) => reject(event.error));
  window.eval(program);
  const { page } = window.Module;
  const nextEvent = page.nextEvent;
  page.nextEvent = () => {
    resolve();
    return nextEvent();
  };
});
await firstWait;

const { document } = window;
const windows = document.querySelectorAll('section.orbiterra-window');
const style = document.getElementById('orbiterra-style');
if (!windows.length || !style)
  throw new Error('the program showed no window');
// A text box's text is its value, which the markup carries as its content.
for (const memo of document.querySelectorAll('section.orbiterra-window textarea'))
  memo.textContent = memo.value;
// In place of the loading line, before the page's scripts, so that a page that cannot start the
// program removes the window as it parses.
const loading = document.getElementById('loading');
loading.before(...windows);
loading.remove();
await writeFile(outputFile, dom.serialize());
process.exit(0);
