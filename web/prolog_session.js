// A session of the runtime's module (prolog.js, prolog.wasm; entry.cpp):
// started, or taken up from a lasting image, handed reads of input, and the
// bytes it writes and the changes to what lasts for the run passed on. The
// page's worker and the tests under node drive the module through this one
// file, so both see the same calls.

// `module` is the instance createPrologModule made; `write` receives each
// text the runtime writes, as a Uint8Array view of the module's memory that
// is good only until the module runs again: copy what is kept. `lasting`,
// if given, receives each change to the lasting image (lasting_state.h) as
// a list of [at, bytes] patches, the bytes copied (views of one buffer for
// the change), once the change is whole;
// `poll`, if given, is called every few milliseconds while a query runs;
// `note`, if given, receives the text of each note that a terminal shows
// on its standard error (why a line did not read, and the like), between
// the writes it follows and those after it.
function openPrologSession(module, write, lasting = () => {}, poll = () => {}, note = () => {}) {
  module.write = write;
  module.poll = poll;
  const decoder = new TextDecoder();
  module.note = (view) => note(decoder.decode(view));
  // The patches of one change, as views of the module's memory until the
  // change is whole; then copied out together into one buffer.
  let views = [];
  let viewBytes = 0;
  module.lastingPatch = (at, view) => {
    views.push([at, view]);
    viewBytes += view.length;
  };
  module.lastingChanged = () => {
    const copied = new Uint8Array(viewBytes);
    let into = 0;
    const patches = views.map(([at, view]) => {
      copied.set(view, into);
      into += view.length;
      return [at, copied.subarray(into - view.length, into)];
    });
    views = [];
    viewBytes = 0;
    lasting(patches);
  };
  const ENDED = 1;
  const ADOPTED = 2;
  const result = (state) => ({
    ended: (state & ENDED) !== 0,
    exitCode: (state & ENDED) !== 0 ? module._prolog_exit_code() : null,
  });
  const HOW = { opened: 0, interrupted: 1, prompted: 2 };
  return {
    // The size of a lasting image, and the number that tells its layout.
    imageBytes: module._prolog_image_bytes(),
    signature: module._prolog_image_signature() >>> 0,
    // A fresh session: the banner and the first prompt.
    start() {
      return result(module._prolog_start());
    },
    // A session that goes on from `image` (as many bytes as imageBytes):
    // `how` 'opened' writes the banner and a prompt, as the program starts;
    // 'interrupted' ends the query that was stopped, as Ctrl-C does, where
    // the output stood inside a line (`midLine`) or not; 'prompted' writes
    // a prompt only. An image the runtime does not adopt gives a fresh
    // session (adopted: false).
    resume(image, how, midLine = false) {
      const size = module._prolog_input_size();
      for (let at = 0; at < image.length; at += size) {
        const piece = image.subarray(at, at + size);
        module.HEAPU8.set(piece, module._prolog_input());
        module._prolog_take_image(at, piece.length);
      }
      const state = module._prolog_resume(HOW[how], midLine ? 1 : 0);
      return { ...result(state), adopted: (state & ADOPTED) !== 0 };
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
      } while ((state & ENDED) === 0 && at < bytes.length);
      return result(state);
    },
    // Passes on the changes a query made before it stopped where the
    // engine's stack ran out: no write or poll came after them.
    publish() {
      module._prolog_publish();
    },
  };
}

if (typeof module === 'object' && module.exports) {
  module.exports = { openPrologSession };
}
