/*
 * Turns a PNG of the screen back into text by matching it against the glyphs of a sprite sheet.
 * read_png packs every pixel as 0xRRGGBB and pcx_colour gives a sheet index in the same form, so
 * the two compare with a plain ==. ScreenReader loads the sheet once and keeps both the file's
 * bytes, for the palette, and the decoded indices, for the ink.
 */
#include "screen_picture.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "colour.h"
#include "font_glyphs.h"

namespace quellix::testing {

std::optional<Picture> read_png(const std::filesystem::path& file) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
  // Set after the header is read, since that step fills in the file's own format. libpng then
  // converts whatever the file stores to three bytes a pixel, which the packing below counts on.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (std::size_t k = 0; k < picture.rgb.size(); ++k)
    picture.rgb[k] = (static_cast<std::uint32_t>(bytes[k * 3]) << 16) |
                     (static_cast<std::uint32_t>(bytes[k * 3 + 1]) << 8) | bytes[k * 3 + 2];
  return picture;
}

std::uint32_t pcx_colour(const std::string& pcx_bytes, int index) {
  const std::size_t at = pcx_bytes.size() - 768 + static_cast<std::size_t>(index) * 3;
  std::uint32_t rgb = 0;
  for (int k = 0; k < 3; ++k) {
    // Stored values that differ only in the low two bits come out alike: 200 and 203 both give 50.
    const unsigned v = static_cast<unsigned char>(pcx_bytes[at + k]) / 4u;
    rgb = (rgb << 8) | pc::eight_bit(v);
  }
  return rgb;
}

std::vector<unsigned char> decode_pcx(const std::string& pcx_bytes) {
  std::vector<unsigned char> out(320 * 200, 255);
  std::size_t from = 128, p = 0;
  auto next = [&]() -> unsigned char {
    // Past the end every byte reads as 255, which decodes as a run of 63 pixels of 255, so a short
    // file still fills the picture and the loop ends.
    return from < pcx_bytes.size() ? static_cast<unsigned char>(pcx_bytes[from++]) : 255;
  };
  while (p < out.size()) {
    const unsigned char code = next();
    if (code > 192) {
      const unsigned char value = next();
      // A run may carry on into the next row and is cut at the last pixel: 195 then 7 writes three
      // 7s. 192 itself is taken as a plain colour.
      for (int n = code - 192; n > 0 && p < out.size(); --n) out[p++] = value;
    } else {
      out[p++] = code;
    }
  }
  return out;
}

ScreenReader::ScreenReader(const std::filesystem::path& sheet_file) {
  std::ifstream in(sheet_file, std::ios::binary);
  pcx_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  sheet_ = decode_pcx(pcx_);
}

std::string ScreenReader::read(const Picture& picture, int x, int y, int max_chars) const {
  std::string text;
  int blanks = 0;
  while (static_cast<int>(text.size()) < max_chars && blanks < 2) {
    const Glyph* best = nullptr;
    int best_ink = 0;
    for (const Glyph& g : kGlyphs) {
      int ink = 0;
      bool fits = true;
      for (int row = g.r1; row <= g.r2 && fits; ++row) {
        for (int col = g.c1; col <= g.c2 && fits; ++col) {
          const unsigned char v = sheet_[static_cast<std::size_t>(row * 320 + col)];
          // 255 is the sheet's transparent index, so whatever the picture shows there is accepted.
          if (v == 255) continue;
          const int px = x + col - g.c1, py = y + row - g.r1;
          fits = px >= 0 && py >= 0 && px < picture.width && py < picture.height &&
                 picture.at(px, py) == pcx_colour(pcx_, v);
          ++ink;
        }
      }
      // The first glyph in the table wins a tie, and one without ink is never chosen.
      if (fits && ink > best_ink) {
        best = &g;
        best_ink = ink;
      }
    }
    if (best) {
      text += best->ch;
      x += best->advance;
      blanks = 0;
    } else {
      text += ' ';
      x += 5;
      ++blanks;
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace quellix::testing
