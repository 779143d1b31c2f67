/*
 * Turns the emulated display back into text, taking characters straight from the cells of the text
 * screen in mode 3 and recognising them from pixels in mode 19.
 */
#include "screen_reader.h"

#include <cstdint>

#include "console_font.h"
#include "dos.h"
#include "machine.h"

namespace quellix::testing {

namespace {

char graphics_cell(int col, int row) {
  std::uint8_t seen[8] = {};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (pc::vga_ram[(row * 8 + y) * 320 + col * 8 + x] != 0) {
        // Bit 7 is the leftmost pixel, as in the font's rows: ink at x = 2 sets 0x20.
        seen[y] = static_cast<std::uint8_t>(seen[y] | (0x80 >> x));
      }
    }
  }
  for (int c = 32; c <= 126; ++c) {
    const std::uint8_t* glyph = pc::console_glyph(static_cast<unsigned char>(c));
    bool same = true;
    for (int y = 0; y < 8; ++y) same = same && glyph[y] == seen[y];
    if (same) return static_cast<char>(c);
  }
  return '\x01';
}

}  // namespace

int console_columns() { return pc::video_mode() == pc::kModeGraphics ? 40 : pc::kTextColumns; }

std::string console_row(int row) {
  std::string line;
  for (int col = 0; col < console_columns(); ++col) {
    if (pc::video_mode() == pc::kModeGraphics) {
      line += graphics_cell(col, row);
    } else {
      line += static_cast<char>(pc::text_screen()[row * pc::kTextColumns + col].ch);
    }
  }
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line goes.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace quellix::testing
