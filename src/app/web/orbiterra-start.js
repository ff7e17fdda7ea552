// The page's own script, before the program's: it shows what goes wrong while the program
// loads, compiles the program's code while its script still loads, keeps the keys and clicks
// meant for the window painted from the page's markup until the program takes it over, and
// starts the service worker once the program is ready. A file of its own, as the page runs no
// inline script (its Content-Security-Policy may forbid them), run from the page's head, so
// that it keeps a click on the window however early it comes; what needs the page's body
// waits until the page is parsed.
'use strict';

function whenParsed(action) {
  if (document.readyState === 'loading')
    document.addEventListener('DOMContentLoaded', action);
  else
    action();
}

// Until the program runs, whatever goes wrong replaces the window, which cannot answer, with
// a line that says so.
var started = false;
function showProblem(text) {
  whenParsed(function () { replaceWindows(text); });
}
function replaceWindows(text) {
  Array.prototype.forEach.call(document.querySelectorAll('.orbiterra-window'), function (shown) { shown.remove(); });
  var line = document.getElementById('loading');
  if (!line) {
    line = document.createElement('p');
    line.id = 'loading';
    line.className = 'loading';
    (document.querySelector('main') || document.body).appendChild(line);
  }
  line.setAttribute('role', 'alert');
  line.textContent = text;
}
// The program's code is fetched and compiled while its script still loads, and handed to it.
var compiled = null;
function compileProgram() {
  var fetched = fetch('orbiterra.wasm', { credentials: 'same-origin' });
  return WebAssembly.compileStreaming(fetched).catch(function () {
    // A server that does not say application/wasm: compiled from the bytes.
    return fetch('orbiterra.wasm', { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok)
        throw new Error('orbiterra.wasm: ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) { return WebAssembly.compile(bytes); });
  });
}
// Until the program's script has loaded, the keys and clicks meant for the window's menu bar
// are kept, and handed to it in order when it takes over the window.
var earlyInput = [];
var menuKeys = ['F10', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'Enter', ' ', 'Escape'];
function keep(event) {
  var forMenu = event.type === 'click' ? event.target.closest && event.target.closest('.orbiterra-window')
    : menuKeys.indexOf(event.key) >= 0;
  if (!forMenu)
    return;
  event.preventDefault();
  event.stopPropagation();
  earlyInput.push(event);
}
document.addEventListener('keydown', keep, true);
document.addEventListener('click', keep, true);
var Module = {
  takeEarlyInput: function () {
    document.removeEventListener('keydown', keep, true);
    document.removeEventListener('click', keep, true);
    return earlyInput.splice(0);
  },
  preRun: [function () {
    started = true;
    var loading = document.getElementById('loading');
    if (loading)
      loading.remove();
  }],
  onAbort: function () { showProblem('Orbiterra wurde wegen eines Fehlers beendet.'); },
  // Once the program waits for the user, a service worker keeps it for visits without a
  // network: registered then, its install fetches nothing while the program starts.
  onReady: function () {
    if ('serviceWorker' in navigator && location.protocol !== 'file:')
      registerWorker().catch(function () {});
  },
  instantiateWasm: function (imports, receiveInstance) {
    compiled.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) { receiveInstance(instance, module); });
    }).catch(notLoaded);
    return {};
  },
};
// The service worker is registered at every visit under an address named after its contents,
// fetched from the server past every cache: a new build's worker, which names the new build's
// files, is a new address that the browser then fetches whole, whatever dates and tags the
// server gives it (two builds of one commit have the same), so that the next visit at the
// latest runs the new build. Without a network the worker registered before stays.
function registerWorker() {
  return fetch('orbiterra-sw.js', { cache: 'no-store' }).then(function (response) {
    if (!response.ok)
      throw new Error('orbiterra-sw.js: ' + response.status);
    return response.arrayBuffer();
  }).then(function (bytes) {
    return crypto.subtle.digest('SHA-256', bytes);
  }).then(function (digest) {
    var build = Array.prototype.map.call(new Uint8Array(digest, 0, 8), function (byte) {
      return (byte + 0x100).toString(16).slice(1);
    }).join('');
    return navigator.serviceWorker.register('orbiterra-sw.js?build=' + build);
  });
}
// Before the program runs, an error means it could not be loaded; after, that it broke down
// (a trap in its code), and it cannot go on.
function notLoaded(event) {
  if (!started)
    showProblem('Orbiterra konnte nicht geladen werden.');
  else if (event && (event.error || event.reason) instanceof WebAssembly.RuntimeError)
    showProblem('Orbiterra wurde wegen eines Fehlers beendet.');
}
window.addEventListener('unhandledrejection', notLoaded);
window.addEventListener('error', notLoaded);
if (location.protocol === 'file:') {
  // A browser fetches nothing for a page opened as a file: the folder must be served.
  showProblem('Orbiterra muss von einem Webserver kommen, nicht als Datei geöffnet werden: '
    + 'zum Beispiel „python3 -m http.server 8000“ in diesem Ordner starten und '
    + 'http://localhost:8000/orbiterra.html öffnen (siehe LIESMICH.txt).');
} else {
  compiled = compileProgram();
  compiled.catch(notLoaded);
  var program = document.createElement('script');
  program.src = 'orbiterra.js';
  program.onerror = notLoaded;
  // The program's script runs once the window's first frame is on the screen (or after a
  // moment in a page that shows no frames, such as a tab in the background).
  var added = false;
  var addProgram = function () {
    if (!added)
      document.body.appendChild(program);
    added = true;
  };
  whenParsed(function () {
    requestAnimationFrame(function () { setTimeout(addProgram, 0); });
    setTimeout(addProgram, 100);
  });
}
