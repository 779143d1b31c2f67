// The display's own 8 x 8 character font, used for console text in both video modes.
#pragma once

#include <cstdint>

namespace quellix::pc {

// Eight rows of one character, top row first; bit 7 is the leftmost pixel. Characters outside
// the printable ASCII range 32..126 show as a blank cell.
const std::uint8_t* console_glyph(unsigned char c);

}  // namespace quellix::pc
