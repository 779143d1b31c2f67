// 256-colour PCX files as every picture tool reads them: one plane of 8 bits, run-length coded
// row by row, the palette after a 0x0C marker at the end.
#pragma once

#include <cstdint>
#include <vector>

#include "palette.h"
#include "picture.h"

namespace quellix::assets {

inline constexpr int kPcxHeaderBytes = 128;
inline constexpr std::uint8_t kPcxPaletteMarker = 0x0C;

std::vector<std::uint8_t> encode_pcx(const Picture& pic, const Palette& pal);

}  // namespace quellix::assets
