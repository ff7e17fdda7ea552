// How the web version's end-to-end tests check and report, one way for all of them: each check
// runs in turn and prints "ok: WHAT", or "FAILED: WHAT" with what went wrong, and the next one
// runs either way, as the steps of one visit build on each other; finish() prints the tally
// and ends the process, with 1 when a check failed. (node's test runner would report only at
// the process's end, apart from the lines that say which part runs, and wait for any handle a
// browser leaves open.)
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

let failures = 0;

// A check function that also runs `after` once the check's own test has passed: what every
// check of the script must find too (no errors reported by the page, say).
export function checker(after = async () => {}) {
  return async (what, test) => {
    try {
      await test();
      await after();
      console.log(`ok: ${what}`);
    } catch (error) {
      failed(what, error);
    }
  };
}

// A failure outside a check: the run broke off.
export function brokeOff(error) {
  failures += 1;
  console.log(`FAILED: ${error.stack}`);
}

function failed(what, error) {
  failures += 1;
  const message = error.cause ? `${error.message}\n${error.cause.message}` : String(error.message);
  console.log(`FAILED: ${what}\n  ${message.split('\n').join('\n  ')}`);
}

// axe-core's rules of WCAG 2.0, 2.1 and 2.2 at levels A and AA, and its best practices.
export const axeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

// axe-core for a test's server to give the page as a script of its own, as a strict policy wants
// (the page loads it from /axe.min.js).
const axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
export function serveAxe(request, response) {
  response.writeHead(200, { 'Content-Type': 'text/javascript; charset=utf-8' });
  response.end(axeSource);
}

// Runs in the page, given as its source, where axe-core is loaded: its findings for the tags,
// each with its rule, impact and the elements it found.
export async function axeFindings(tags) {
  const result = await axe.run(document, { runOnly: { type: 'tag', values: tags } });
  return result.violations.map((violation) => ({ id: violation.id, impact: violation.impact,
    nodes: violation.nodes.map((node) => node.target.join(' ')) }));
}

export function finish() {
  console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
  process.exit(failures ? 1 : 0);
}
