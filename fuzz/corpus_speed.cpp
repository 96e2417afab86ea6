// prolog_fuzz_speed DIR...: runs every input of the folders once through
// the fuzz entry, as libFuzzer would, `ROUNDS` times over, and prints the
// executions per second and the slowest inputs, so that the work budget
// can be judged against what the corpus costs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int ROUNDS = 5;
constexpr std::size_t SLOWEST_SHOWN = 5;

struct Input {
  std::string name;
  std::string bytes;
  double seconds = 0;  // over all rounds
};

std::vector<Input> read_inputs(int argc, char** argv) {
  std::vector<Input> inputs;
  for (int k = 1; k < argc; ++k) {
    if (!fs::is_directory(argv[k])) continue;
    for (const auto& entry : fs::directory_iterator(argv[k])) {
      std::ifstream in(entry.path(), std::ios::binary);
      inputs.push_back({entry.path().string(),
                        std::string(std::istreambuf_iterator<char>(in), {})});
    }
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  std::vector<Input> inputs = read_inputs(argc, argv);
  double total = 0;
  for (int round = 0; round < ROUNDS; ++round) {
    for (Input& input : inputs) {
      auto start = Clock::now();
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.bytes.data()),
                             input.bytes.size());
      double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      input.seconds += seconds;
      total += seconds;
    }
  }
  std::sort(inputs.begin(), inputs.end(),
            [](const Input& a, const Input& b) { return a.seconds > b.seconds; });
  std::printf("%zu inputs, %d rounds: %.0f executions/s (%.1f us each on average)\n",
              inputs.size(), ROUNDS, inputs.size() * ROUNDS / total,
              total * 1e6 / (inputs.size() * ROUNDS));
  for (std::size_t k = 0; k < std::min(SLOWEST_SHOWN, inputs.size()); ++k) {
    std::printf("  %8.0f us  %s\n", inputs[k].seconds * 1e6 / ROUNDS, inputs[k].name.c_str());
  }
  return 0;
}
