// The input of the image fuzz entry (lasting_image_fuzzer.cpp), which its
// seed maker (image_seeds.cpp) writes too: a lasting image as a host hands
// it in, then the lines typed once it is taken up.
//
//   u32 records_bytes       little-endian, as every number here
//   records_bytes of records, each  u32 at, u32 length, length bytes:
//                           the image's bytes [at, at + length), as the
//                           page hands over the stretches of a packed image
//   the rest                query lines, answered after the take-up
//
// A record cut short by the end of the records hands over what it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz::image_input {

struct Record {
  std::uint32_t at;
  const std::uint8_t* bytes;
  std::uint32_t length;
};

struct Parts {
  std::vector<Record> records;
  const std::uint8_t* lines;
  std::size_t lines_size;
};

Parts split(const std::uint8_t* data, std::size_t size);

// The input for `image` (each stretch that is not all zero, one record)
// followed by `lines`.
std::vector<std::uint8_t> join(const std::vector<std::uint8_t>& image,
                               const std::uint8_t* lines, std::size_t lines_size);

}  // namespace fuzz::image_input
