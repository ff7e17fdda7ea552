// Puts the main window into the web page as the program shows it at its start, so that the
// browser paints it before the program has loaded: runs the program under jsdom up to its first
// wait for an event and writes the page with the window's elements in it, and the page's style
// sheet: the page's own style, the window's, and the places and sizes the program gave the
// window's elements. The page carries no style attribute, so that a Content-Security-Policy
// without 'unsafe-inline' styles paints it as it is. The program takes these elements over when
// it starts, and gives them their places again.
//
//   node prerender_window.mjs TEMPLATE_HTML PAGE_CSS PROGRAM_JS PROGRAM_WASM OUTPUT_HTML OUTPUT_CSS
//
// jsdom lays nothing out: sizes the program measures (a label's text) are 0 here, and the
// program sets them when it runs; a label shows its text whatever its box's size.
import { readFile, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

const { JSDOM } = createRequire(import.meta.url)('jsdom');
const [templateFile, pageStyleFile, programFile, wasmFile, outputFile, styleFile] = process.argv.slice(2);
const [template, pageStyle, program, wasm] = await Promise.all(
  [readFile(templateFile, 'utf8'), readFile(pageStyleFile, 'utf8'), readFile(programFile, 'utf8'), readFile(wasmFile)]);

// The template's scripts do not run here: the program gets its code from this tool.
const dom = new JSDOM(template, { url: 'https://localhost/orbiterra.html', runScripts: 'outside-only' });
const { window } = dom;
window.TextDecoder = TextDecoder;
// jsdom makes no style sheets in script: the program's is taken as its text.
window.CSSStyleSheet = class { replaceSync(text) { this.text = text; } };
window.document.adoptedStyleSheets = [];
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
const windowStyle = window.Module.page.styleText;
if (!windows.length || !windowStyle)
  throw new Error('the program showed no window');
// A text box's text is its value, which the markup carries as its content.
for (const memo of document.querySelectorAll('section.orbiterra-window textarea'))
  memo.textContent = memo.value;

// Each element's style attribute becomes a rule of the style sheet, for the element's path from
// its window.
function selectorOf(element) {
  const steps = [];
  for (let node = element; ; node = node.parentElement) {
    if (node.matches('section.orbiterra-window')) {
      steps.unshift(`section.orbiterra-window[data-form="${node.dataset.form}"]`);
      return steps.join(' > ');
    }
    steps.unshift(`${node.localName}:nth-child(${Array.prototype.indexOf.call(node.parentElement.children, node) + 1})`);
  }
}
const places = [];
for (const shown of windows) {
  for (const element of [shown, ...shown.querySelectorAll('[style]')]) {
    if (!element.hasAttribute('style'))
      continue;
    places.push(`${selectorOf(element)} { ${element.getAttribute('style')} }`);
    element.removeAttribute('style');
  }
}

// In place of the loading line.
const loading = document.getElementById('loading');
loading.before(...windows);
loading.remove();
await writeFile(outputFile, dom.serialize());
await writeFile(styleFile, `${pageStyle}${windowStyle}
/* The window as the program shows it at its start. */
${places.join('\n')}
`);
process.exit(0);
