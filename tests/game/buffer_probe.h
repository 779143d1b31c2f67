// Looking at a picture buffer or the screen after a drawing call: which of the 65,536 bytes
// it wrote, and what a known pattern puts where.
#pragma once

#include <cstdint>
#include <vector>

#include "pcx.h"

namespace quellix::testing {

// Offset of pixel (x, y), for coordinates inside the picture.
constexpr int at(int x, int y) { return y * 320 + x; }

// Every offset of the whole 16-bit range whose byte differs from background.
inline std::vector<int> written(const unsigned char* buffer, unsigned char background) {
  std::vector<int> offsets;
  for (int k = 0; k < kBufferBytes; ++k)
    if (buffer[k] != background) offsets.push_back(k);
  return offsets;
}

// Fills all 65,536 bytes with values 1..250 that follow the offset, so a copied pixel shows
// where it came from and is never transparent or 0.
inline void fill_pattern(unsigned char* buffer) {
  for (int k = 0; k < kBufferBytes; ++k) buffer[k] = static_cast<unsigned char>(k % 250 + 1);
}

inline void fill_all(unsigned char* buffer, unsigned char value) {
  for (int k = 0; k < kBufferBytes; ++k) buffer[k] = value;
}

}  // namespace quellix::testing
