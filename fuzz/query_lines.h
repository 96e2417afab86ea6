// Typed query lines answered in-process, as the interactive loop answers
// what it reads, for every fuzz entry that types lines into the runtime.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz::lines {

// Splits `data` at line feeds; each line is one read (a line longer than
// one read is several, as through a pipe), answered as the loop answers a
// read: its trailing CR and LF go, and an empty text only prompts again.
// The invariants are checked after each read (invariant_checks.h).
void answer(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz::lines
