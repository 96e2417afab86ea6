// prolog_image_seeds LINES_DIR OUT_DIR: the seeds of the image fuzz entry. Each
// input of LINES_DIR (the typed lines of a transcript case) is run on a
// fresh runtime as the query lines fuzz entry runs it, with the lasting
// image followed as a page follows it; the image it leaves, then the same
// lines again, is written to OUT_DIR under the same name (image_input.h).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "alternative_budget.h"
#include "arena_map.h"
#include "exhausted.h"
#include "exit_landing.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "image_input.h"
#include "invariant_checks.h"
#include "lasting_state.h"
#include "query_lines.h"
#include "runtime.h"
#include "solver_stack.h"

namespace {

namespace fs = std::filesystem;
using namespace prolog;

std::vector<std::uint8_t> image;

void keep_patch(std::uint32_t at, const void* bytes, std::uint32_t length) {
  std::memcpy(image.data() + at, bytes, length);
}
void changed() {}
constexpr LastingFollower KEEPER = {.patch = keep_patch, .changed = changed};

void end_input(Capacity) { os::exit_landing::land(); }

constexpr Host SEEDING_HOST = {
    .exhausted = end_input,
    .lasting_follower = &KEEPER,
    .before_pop_frame = fuzz::budget::charge_alternative,
};

// The image the lines leave, as a page would keep it.
void run_lines(const std::vector<std::uint8_t>& lines) {
  fuzz::arena::clear_regions();
  reset_runtime();
  restart_lasting_state();
  image.assign(lasting_image_bytes(), 0);
  fuzz::checks::start_input();
  fuzz::input::start();
  auto answer = [&lines] { fuzz::lines::answer(lines.data(), lines.size()); };
  os::exit_landing::run(answer);
  publish_lasting_changes();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: prolog_image_seeds LINES_DIR OUT_DIR\n");
    return 1;
  }
  fuzz::stack::ensure_solver_stack(argv);
  fuzz::platform::install();
  setup_runtime();
  set_host(SEEDING_HOST);
  fs::create_directories(argv[2]);
  for (const auto& entry : fs::directory_iterator(argv[1])) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> lines(std::istreambuf_iterator<char>(in), {});
    run_lines(lines);
    const std::vector<std::uint8_t> seed = fuzz::image_input::join(image, lines.data(), lines.size());
    std::ofstream(fs::path(argv[2]) / entry.path().filename(), std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
  }
  return 0;
}
