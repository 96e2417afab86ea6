// A session of the runtime's module (prolog.js, prolog.wasm; entry.cpp):
// started, handed reads of input, and the bytes it writes passed on. The
// page's worker and the tests under node drive the module through this one
// file, so both see the same calls.

// `module` is the instance createPrologModule made; `write` receives each
// text the runtime writes, as a Uint8Array view of the module's memory that
// is good only until the module runs again: copy what is kept.
function openPrologSession(module, write) {
  module.write = write;
  const ENDED = 1;
  const result = (state) => ({
    ended: state === ENDED,
    exitCode: state === ENDED ? module._prolog_exit_code() : null,
  });
  return {
    // A fresh session: the banner and the first prompt.
    start() {
      return result(module._prolog_start());
    },
    // Hands over the bytes of one read (a typed line with its line feed);
    // no bytes at all is the end of the input. A text larger than the
    // module's input buffer goes over in pieces of the buffer's size, a
    // whole number of reads each, until the session ends.
    answer(bytes) {
      const size = module._prolog_input_size();
      let state;
      let at = 0;
      do {
        const piece = bytes.subarray(at, at + size);
        module.HEAPU8.set(piece, module._prolog_input());
        state = module._prolog_answer(piece.length);
        at += size;
      } while (state !== ENDED && at < bytes.length);
      return result(state);
    },
  };
}

if (typeof module === 'object' && module.exports) {
  module.exports = { openPrologSession };
}
