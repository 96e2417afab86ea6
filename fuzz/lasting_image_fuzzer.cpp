// The image fuzz entry: one input is a lasting image as a host hands it to
// the session (image_input.h), then lines typed once it is taken up. The
// session adopts the image or refuses it and starts afresh, as it does
// for a page's link or a kept session; either way the runtime's invariants
// must hold after the take-up and after every line. Every input starts
// from a runtime as fresh as a new process's, so a finding replays from
// its input alone.
#include <cstddef>
#include <cstdint>

#include "alternative_budget.h"
#include "arena_map.h"
#include "exit_landing.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "image_input.h"
#include "invariant_checks.h"
#include "query_lines.h"
#include "runtime.h"
#include "session.h"
#include "solver_stack.h"

namespace {

using namespace prolog;

// A capacity running out ends the input, as it ends the process.
void end_input(Capacity) { os::exit_landing::land(); }

constexpr Host FUZZ_HOST = {
    .exhausted = end_input,
    .before_pop_frame = fuzz::budget::charge_alternative,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
  fuzz::stack::ensure_solver_stack(*argv);
  fuzz::platform::install();
  // The session sets the runtime up once, when it is first handed bytes.
  take_lasting_image(0, nullptr, 0);
  set_host(FUZZ_HOST);
  fuzz::arena::poison_gaps();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::image_input::Parts parts = fuzz::image_input::split(data, size);
  fuzz::arena::clear_regions();
  fuzz::input::start();
  for (const fuzz::image_input::Record& record : parts.records) {
    take_lasting_image(record.at, record.bytes, record.length);
  }
  bool adopted = false;
  auto take_up = [&adopted] { adopted = resume_session(Resumption::OPENED, false).adopted; };
  os::exit_landing::run(take_up);
  fuzz::checks::start_input();
  fuzz::checks::check_after_line(adopted ? "(an image taken up)" : "(an image refused)");
  auto answer = [&parts] { fuzz::lines::answer(parts.lines, parts.lines_size); };
  os::exit_landing::run(answer);
  return 0;
}
