// Put in front of a web build made with -DORBITERRA_RECORD_WAITS=ON: at every call of a page
// function that the program waits for, prints each function of the program on the stack once,
// as "asyncify-wait: NAME". tools/asyncify/record_waits.sh collects them into the lists that
// ASYNCIFY_ONLY instruments.
Module.preRun = [].concat(Module.preRun || [], () => {
  const seen = new Set();
  Error.stackTraceLimit = Infinity;
  const record = () => {
    for (const line of new Error().stack.split('\n')) {
      // A frame of the program: "at NAME (ADDRESS.wasm:wasm-function[N]:OFFSET)", where newer
      // engines and toolchains put the module's name in front of the function's
      // ("orbiterra.wasm.NAME").
      const frame = /^\s*at (?:[\w-]+\.wasm\.)?(.*) \([^()]*:wasm-function\[/.exec(line);
      if (frame && !seen.has(frame[1])) {
        seen.add(frame[1]);
        console.log(`asyncify-wait: ${frame[1]}`);
      }
    }
  };
  for (const name of ['nextEvent', 'showErrorDialog', 'decodePicture', 'fetchFile']) {
    const original = Module.page[name];
    Module.page[name] = (...args) => {
      record();
      return original(...args);
    };
  }
});
