/*
 * Turns text into enlarged bitmap capitals by walking the string once per pass and calling back
 * for the pixels of its strokes. Drawing makes two such passes, first the shadow and then the ramp
 * fill over it. Measuring repeats the same advance rules without drawing, so a change to the
 * spacing must be made in both places or centred text will drift.
 */
#include "big_letters.h"

namespace quellix::assets {

namespace {

constexpr int kCols = 5;
constexpr int kRows = 7;
constexpr int kSpace = 3;  // bitmap columns taken by a blank

struct Letter {
  char ch;
  // Rows must be kCols characters long, because the drawing loop reads that many without checking.
  const char* rows[kRows];
};

// Only the letters the boxes need.
constexpr Letter kLetters[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
};

const Letter* find_letter(char ch) {
  for (const Letter& l : kLetters)
    if (l.ch == ch) return &l;
  return nullptr;
}

// Runs f(px, py, row_in_letter) for every pixel of every stroke.
template <typename F>
void for_each_stroke(int x, int y, std::string_view text, int scale, F f) {
  for (char ch : text) {
    if (ch == ' ') {
      x += kSpace * scale;
      continue;
    }
    const Letter* l = find_letter(ch);
    // A character without a bitmap takes no width either, just as in big_text_width.
    if (!l) continue;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c)
        if (l->rows[r][c] == '#')
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
              f(x + c * scale + dx, y + r * scale + dy, r * scale + dy);
    x += (kCols + 1) * scale;
  }
}

}  // namespace

// At scale 2, "GAME OVER" is 48 + 6 + 48 = 102, less the last gap of 2, so 100. The shadow can
// reach one column further.
int big_text_width(std::string_view text, int scale) {
  int w = 0;
  for (char ch : text) {
    if (ch == ' ')
      w += kSpace * scale;
    else if (find_letter(ch))
      w += (kCols + 1) * scale;
  }
  // No gap after the last letter.
  return w > 0 && text.back() != ' ' ? w - scale : w;
}

void draw_big_text(Picture& pic, int x, int y, std::string_view text, const BigStyle& style) {
  // The shadow goes down first for the whole text; drawn later, it would cover parts of the
  // letters.
  for_each_stroke(x + 1, y + 1, text, style.scale,
                  [&](int px, int py, int) { pic.at(px, py) = style.shadow; });
  const int height = kRows * style.scale;
  for_each_stroke(x, y, text, style.scale, [&](int px, int py, int row) {
    // The ramp position in sixteenths of an entry. At scale 2 with 4 entries, row 0 gives 48,
    // entry 3, and row 13 gives 0, entry 0; row 7 gives 22, entry 1 with 6 sixteenths left, which
    // dither4 turns into a mix of entries 1 and 2.
    const int step = (height - 1 - row) * (style.count - 1) * 16 / (height - 1);
    const int k = step / 16 + ((step % 16) > dither4(px, py) ? 1 : 0);
    pic.at(px, py) = static_cast<std::uint8_t>(style.first + k);
  });
}

}  // namespace quellix::assets
