// The console of the benchmark platform: standard output is /dev/null, and
// every write the runtime makes is counted, so a benchmark can report how
// many system calls its output cost.
#pragma once

#include <cstdint>

namespace bench::null_sink {

// Replaces the standard handles and the write entry of the platform's
// table. REQUIRES: called before the runtime is set up.
void install();
// The descriptor of /dev/null that standard output writes go to.
int fd();
// write_file calls since the process started.
std::uint64_t write_count();

}  // namespace bench::null_sink
