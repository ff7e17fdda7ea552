// Runs a test program built for the browser (its .js beside its .wasm) in headless chromium:
// prints what it prints and exits with its exit code.
//   node run_test_page.mjs PROGRAM.js [ARGUMENTS...]
import path from 'node:path';
import { serveFolder, launchChromium } from './browser.mjs';

const [program, ...programArguments] = process.argv.slice(2);
const page = `<!DOCTYPE html><meta charset="utf-8"><title>tests</title><body><script>
var Module = {
  arguments: ${JSON.stringify(programArguments)},
  print: (line) => console.log(line),
  printErr: (line) => console.error(line),
  onExit: (code) => { window.exitCode = code; },
  onAbort: (what) => { console.error('aborted: ' + what); window.exitCode = 134; },
};
</script><script src="${path.basename(program)}"></script>`;

const server = await serveFolder(path.dirname(program), { '/run.html': page });
const browser = await launchChromium();
let exitCode = 1;
try {
  // Wide enough for the window at its place.
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1400, height: 900 });
  tab.on('console', (message) => console.log(message.text()));
  // The runtime ends by throwing its exit status, which is no error. Any other error that
  // escapes the program ends the run at once: the program cannot go on after it.
  let escaped = null;
  tab.on('pageerror', (error) => {
    if (error.message !== 'ExitStatus') {
      console.error(`page error: ${error.message}`);
      escaped = error;
    }
  });
  await tab.goto(`${server.url}/run.html`);
  const deadline = Date.now() + 540000;
  while (!escaped && Date.now() < deadline) {
    const code = await tab.evaluate(() => window.exitCode);
    if (code !== undefined) {
      exitCode = code;
      break;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  if (escaped)
    exitCode = 1;
} catch (error) {
  console.error(error.message);
} finally {
  await browser.close();
  await server.close();
}
process.exit(exitCode);
