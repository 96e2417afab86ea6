/*
 * Cuts an input into lines and each line into reads of at most MAX_LINE_LENGTH bytes, answers each
 * read as the interactive loop does, and checks the invariants after each one.
 */
#include "query_lines.h"

#include <cstring>

#include "console.h"
#include "invariant_checks.h"
#include "repl.h"
#include "runtime.h"

namespace fuzz::lines {

namespace {

using namespace prolog;

void answer_text(const std::uint8_t* text, std::size_t length) {
  answer_read(take_read(reinterpret_cast<const char*>(text),
                        static_cast<std::uint32_t>(length)));
  fuzz::checks::check_after_line(runtime.arena.input_line);
}

}  // namespace

void answer(const std::uint8_t* data, std::size_t size) {
  std::size_t start = 0;
  while (start < size) {
    const void* feed = std::memchr(data + start, '\n', size - start);
    std::size_t end =
        feed ? static_cast<const std::uint8_t*>(feed) - data + 1 : size;
    // A line two and a half reads long, feed included, becomes two full pieces and a half one,
    // with the feed in the last.
    for (std::size_t at = start; at < end; at += MAX_LINE_LENGTH) {
      std::size_t piece = end - at < MAX_LINE_LENGTH ? end - at : MAX_LINE_LENGTH;
      answer_text(data + at, piece);
    }
    start = end;
  }
}

}  // namespace fuzz::lines
