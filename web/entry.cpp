// The module's entry for the page (worker.js): the runtime's session
// (session.h) as C functions, the buffer into which the page writes the
// input and the images it hands over, and the lasting state's changes
// (lasting_state.h) and the notes (notes.h) handed to the page as they
// happen.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "capacities.h"
#include "lasting_state.h"
#include "notes.h"
#include "platform.h"
#include "runtime.h"
#include "session.h"

// Each patch as a view of the module's memory, good only during the call:
// the page copies what it keeps.
EM_JS(void, hand_lasting_patch, (std::uint32_t at, const void* bytes, std::uint32_t length), {
  Module.lastingPatch(at, HEAPU8.subarray(bytes, bytes + length));
});
EM_JS(void, hand_lasting_change, (), { Module.lastingChanged(); });
EM_JS(void, poll_page, (), { Module.poll(); });
EM_JS(void, hand_note, (const char* text, std::uint32_t length), {
  Module.note(HEAPU8.subarray(text, text + length));
});

namespace {

// Sixteen reads: the page hands a longer text over in pieces of this size,
// each a whole number of reads, so the session splits the text just as a
// pipe would split it.
constexpr std::uint32_t INPUT_BYTES = 16 * prolog::MAX_LINE_LENGTH;
char input[INPUT_BYTES];

constexpr prolog::LastingFollower PAGE_FOLLOWER = {
    .patch = hand_lasting_patch,
    .changed = hand_lasting_change,
};

// The page is handed the changes to the lasting state before anything the
// runtime writes and whenever it looks at a running query, so that what it
// shows never runs ahead of what it keeps (a query stopped after its
// output keeps the facts that output came after); the changes in between
// go over as one.
bool write_after_publishing(os::Handle h, const void* data, std::uint32_t length,
                            std::uint32_t* written) {
  prolog::publish_lasting_changes();
  return os::DEFAULT_SYSCALLS.write_file(h, data, length, written);
}

void poll_after_publishing() {
  prolog::publish_lasting_changes();
  poll_page();
}

// The page shows each note beside the output it follows, set apart from
// it, so where the output stood in its line does not matter.
void show_note(const char* text, std::uint32_t length, bool) { hand_note(text, length); }

// The page follows the lasting state, looks at each query while it runs,
// and shows the notes a terminal shows.
constexpr prolog::Host PAGE_HOST = {
    .exhausted = prolog::note_exhausted,
    .poll = poll_after_publishing,
    .lasting_follower = &PAGE_FOLLOWER,
    .note_writer = show_note,
};

// Given before each session starts, which then takes the page's copy of
// the lasting state to be what the start or the image adopted leaves.
void host_page() {
  prolog::set_host(PAGE_HOST);
  os::syscalls.write_file = write_after_publishing;
}

// What a call into the session returns, once the page has every change.
int published(prolog::SessionState state) {
  prolog::publish_lasting_changes();
  return state == prolog::SessionState::ENDED ? 1 : 0;
}


}  // namespace

// The module's exports, each marked where it is defined. Each call that
// runs the runtime returns 0 while the session waits for input and 1 once
// it has ended.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* prolog_input() { return input; }
EMSCRIPTEN_KEEPALIVE std::uint32_t prolog_input_size() { return INPUT_BYTES; }

EMSCRIPTEN_KEEPALIVE int prolog_start() {
  host_page();
  return published(prolog::start_session());
}

// REQUIRES: the session waits; `length` <= prolog_input_size().
EMSCRIPTEN_KEEPALIVE int prolog_answer(std::uint32_t length) {
  return published(prolog::answer_input(input, length));
}

EMSCRIPTEN_KEEPALIVE std::uint32_t prolog_exit_code() { return prolog::session_exit_code(); }

// Hands the page the changes of a query that stopped where the engine's
// stack ran out, which no write or poll came after.
EMSCRIPTEN_KEEPALIVE void prolog_publish() { prolog::publish_lasting_changes(); }

EMSCRIPTEN_KEEPALIVE std::uint32_t prolog_image_bytes() { return prolog::lasting_image_bytes(); }
EMSCRIPTEN_KEEPALIVE std::uint32_t prolog_image_signature() { return prolog::lasting_image_signature(); }

// The image's bytes [at, at + length), placed in the input buffer.
// REQUIRES: `length` <= prolog_input_size().
EMSCRIPTEN_KEEPALIVE void prolog_take_image(std::uint32_t at, std::uint32_t length) {
  prolog::take_lasting_image(at, input, length);
}

// Resumes from the image taken, `how` as Resumption numbers it (0 as the
// page opens, 1 after a stopped query, 2 at a prompt). Returns the state
// number, plus 2 when the image was adopted (otherwise a fresh session
// started). REQUIRES: 0 <= how <= 2.
EMSCRIPTEN_KEEPALIVE int prolog_resume(int how, int output_mid_line) {
  host_page();
  prolog::Resumed resumed =
      prolog::resume_session(static_cast<prolog::Resumption>(how), output_mid_line != 0);
  return published(resumed.state) | (resumed.adopted ? 2 : 0);
}

}  // extern "C"
