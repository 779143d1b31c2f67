/*
 * Maps each pixel of the sign back to a cell, and the cell to a letter and column of a bitmap, so
 * one loop draws the word at any scale. Placement and drawing share the same cell size and rect,
 * which keeps them in step.
 */
#include "pause_sign.h"

#include <algorithm>

namespace quellix::sdl {

using common::Rect;

namespace {

// The letters, five columns by seven rows each, drawn for this sign.
constexpr int kGlyphW = 5;
constexpr int kGlyphH = 7;
constexpr const char* kWord[6][kGlyphH] = {
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
};
constexpr int kLetters = 6;
constexpr int kPad = 3;  // cells of plate around the word, the frame included
// The last letter needs no blank column after it: 6 * 6 - 1 + 6 = 41 cells.
constexpr int kCellsW = kLetters * (kGlyphW + 1) - 1 + 2 * kPad;
constexpr int kCellsH = kGlyphH + 2 * kPad;

// A picture 640 wide gives 640 / 3 / 41 = 5 pixels a cell; below 123 the division yields 0, hence
// the minimum.
int cell_size(const Rect& picture) { return std::max(1, picture.w / 3 / kCellsW); }

}  // namespace

Rect pause_sign_rect(const Rect& picture) {
  const int cell = cell_size(picture);
  // In a tiny picture the sign is cropped, so drawing stays inside the picture.
  const int w = std::min(kCellsW * cell, picture.w);
  const int h = std::min(kCellsH * cell, picture.h);
  return {picture.x + (picture.w - w) / 2, picture.y + (picture.h - h) / 2, w, h};
}

Rect draw_pause_sign(std::uint32_t* target, int pitch, const Rect& picture) {
  const Rect r = pause_sign_rect(picture);
  const int cell = cell_size(picture);
  const int frame = std::max(1, cell / 2);
  for (int y = 0; y < r.h; ++y) {
    std::uint32_t* row = target + static_cast<std::ptrdiff_t>(r.y + y) * pitch + r.x;
    const int cy = y / cell - kPad;
    for (int x = 0; x < r.w; ++x) {
      const bool edge = x < frame || y < frame || x >= r.w - frame || y >= r.h - frame;
      const int cx = x / cell - kPad;
      const int letter = cx / (kGlyphW + 1);
      const int column = cx % (kGlyphW + 1);
      // The range tests must precede the lookup: in the left padding cx = -3 gives letter 0 but
      // column -3, and on the right cx = 36 gives letter 6.
      const bool ink = cx >= 0 && cy >= 0 && cy < kGlyphH && letter < kLetters &&
                       column < kGlyphW && kWord[letter][cy][column] == '#';
      row[x] = edge ? kPauseSignFrame : ink ? kPauseSignLetters : kPauseSignPlate;
    }
  }
  return r;
}

}  // namespace quellix::sdl
