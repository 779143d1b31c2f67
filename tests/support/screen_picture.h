// Reading back what the game showed: a PNG picture of the screen, and the words on it, read
// with the game's own font from its sprite sheet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quellix::testing {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

// nullopt when the file is missing or not a PNG.
std::optional<Picture> read_png(const std::filesystem::path& file);

// The colour a palette index shows as, from the 768-byte palette at the end of a PCX file, as
// the display shows it (six bits a component at full range).
std::uint32_t pcx_colour(const std::string& pcx_bytes, int index);

// The 320 x 200 palette indices of a PCX picture, decoded the way the game decodes them.
std::vector<unsigned char> decode_pcx(const std::string& pcx_bytes);

// Reads text drawn with the game's font: glyph by glyph from (x, y), choosing at each place the
// glyph whose ink is all there (the one with the most ink when several fit); a place where no
// glyph fits is a blank, and two blanks in a row end the text. Works on pictures at scale 1.
class ScreenReader {
 public:
  // sheet_file: the sprite sheet (pics2.pcx) the game drew with.
  explicit ScreenReader(const std::filesystem::path& sheet_file);
  std::string read(const Picture& picture, int x, int y, int max_chars = 40) const;

 private:
  std::vector<unsigned char> sheet_;  // 320 x 200 palette indices
  std::string pcx_;
};

}  // namespace quellix::testing
