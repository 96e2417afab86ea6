/*
 * Splits a fuzz input into the image records it carries and the query lines after them, and builds
 * such an input back from a whole image. split takes the little-endian byte count of the records,
 * clamped to the bytes present, then walks 8-byte headers, clipping each record to what is left.
 * join makes one record from each nonzero stretch, keeping runs of fewer than eight zeros inside
 * it.
 */
#include "image_input.h"

#include <algorithm>

namespace fuzz::image_input {

namespace {

// Zero bytes shorter than this between two stretches are kept in them, as
// the page packs an image (web/saved_session.js).
constexpr std::size_t GAP_BYTES = 8;

std::uint32_t word_at(const std::uint8_t* at) {
  // The top byte is widened before its shift, since the promoted int shifted by 24 could leave
  // int's range.
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void put_word(std::vector<std::uint8_t>& out, std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(word >> shift));
}

}  // namespace

Parts split(const std::uint8_t* data, std::size_t size) {
  Parts parts{{}, data + size, 0};
  if (size < 4) return parts;
  // A declared count of 100 with only 20 bytes after it ends the records at 24, leaving no lines.
  const std::size_t records_end = 4 + std::min<std::size_t>(word_at(data), size - 4);
  std::size_t at = 4;
  while (at + 8 <= records_end) {
    const std::size_t left = records_end - at - 8;
    const std::uint32_t length = word_at(data + at + 4);
    const std::uint32_t taken = length < left ? length : static_cast<std::uint32_t>(left);
    parts.records.push_back({word_at(data + at), data + at + 8, taken});
    at += 8 + taken;
  }
  parts.lines = data + records_end;
  parts.lines_size = size - records_end;
  return parts;
}

std::vector<std::uint8_t> join(const std::vector<std::uint8_t>& image,
                               const std::uint8_t* lines, std::size_t lines_size) {
  std::vector<std::uint8_t> records;
  for (std::size_t at = 0; at < image.size();) {
    if (image[at] == 0) {
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    for (std::size_t zeros = 0; end < image.size() && zeros < GAP_BYTES; ++end) {
      zeros = image[end] == 0 ? zeros + 1 : 0;
    }
    while (image[end - 1] == 0) --end;
    put_word(records, static_cast<std::uint32_t>(at));
    put_word(records, static_cast<std::uint32_t>(end - at));
    records.insert(records.end(), image.begin() + at, image.begin() + end);
    at = end;
  }
  std::vector<std::uint8_t> input;
  put_word(input, static_cast<std::uint32_t>(records.size()));
  input.insert(input.end(), records.begin(), records.end());
  input.insert(input.end(), lines, lines + lines_size);
  return input;
}

}  // namespace fuzz::image_input
