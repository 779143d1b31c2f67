#include "pcx_writer.h"

namespace quellix::assets {

namespace {

void put16(std::vector<std::uint8_t>& out, std::size_t at, int value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr int kLongestRun = 63;
// Code bytes from 0xC0 up announce a run, so a pixel of such a value can only go as a run.
constexpr int kRunFlag = 0xC0;

}  // namespace

std::vector<std::uint8_t> encode_pcx(const Picture& pic, const Palette& pal) {
  std::vector<std::uint8_t> out(kPcxHeaderBytes, 0);
  out[0] = 10;       // manufacturer
  out[1] = 5;        // version: 256-colour palette at the end
  out[2] = 1;        // run-length coded
  out[3] = 8;        // bits per pixel
  put16(out, 4, 0);  // Xmin
  put16(out, 6, 0);  // Ymin
  put16(out, 8, kWidth - 1);
  put16(out, 10, kHeight - 1);
  put16(out, 12, 72);  // resolution, dots per inch
  put16(out, 14, 72);
  out[65] = 1;             // planes
  put16(out, 66, kWidth);  // bytes per line (even, so no pad byte)
  put16(out, 68, 1);       // palette kind: colour

  // Runs stop at the end of each row: tools that decode a row at a time expect it.
  for (int y = 0; y < kHeight; ++y) {
    int x = 0;
    while (x < kWidth) {
      const std::uint8_t v = pic.at(x, y);
      int run = 1;
      while (x + run < kWidth && run < kLongestRun && pic.at(x + run, y) == v) ++run;
      if (run > 1 || v >= kRunFlag) out.push_back(static_cast<std::uint8_t>(kRunFlag | run));
      out.push_back(v);
      x += run;
    }
  }

  out.push_back(kPcxPaletteMarker);
  out.insert(out.end(), pal.begin(), pal.end());
  return out;
}

}  // namespace quellix::assets
