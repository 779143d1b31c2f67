/*
 * Recognises the name entry by hashing which pixels of the headline's area are lit and comparing
 * the result with one stored hash.
 */
#include "name_entry.h"

#include "machine.h"

namespace quellix::common {

namespace {
constexpr int kGraphicsMode = 19;
constexpr int kScreenWidth = 320;
}  // namespace

std::uint64_t headline_hash(const std::function<bool(int x, int y)>& lit) {
  // FNV-1a over one byte a pixel, 1 for lit.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  // The stored hash holds only for this order of pixels, row by row from the left.
  for (int y = kHeadlineY; y < kHeadlineY + kHeadlineH; ++y) {
    for (int x = kHeadlineX; x < kHeadlineX + kHeadlineW; ++x) {
      hash ^= lit(x, y) ? 1u : 0u;
      hash *= 0x100000001b3ull;
    }
  }
  return hash;
}

bool shows_name_entry() {
  if (pc::video_mode() != kGraphicsMode) return false;
  const std::uint8_t* screen = pc::graphics_screen();
  // Three bytes a colour: colour 5 starts at dac + 15.
  const std::uint8_t* dac = pc::dac();
  return headline_hash([&](int x, int y) {
           const std::uint8_t* rgb = dac + 3 * screen[y * kScreenWidth + x];
           return (rgb[0] | rgb[1] | rgb[2]) != 0;
         }) == kNameEntryHeadline;
}

}  // namespace quellix::common
