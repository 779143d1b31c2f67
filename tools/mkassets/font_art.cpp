// The game's font, as string art.
//
// The game copies a glyph as a whole rectangle of the sheet, and the rectangles overlap: E and
// F share a column, and the comma and the brackets reach into the top row of the small
// letters. Ink on a pixel that another rectangle also covers would show up as a stray piece
// of this glyph next to the other one, and ink past the advance would be drawn over by the
// next character. So a glyph inks only pixels of its own cell that are within its advance and
// in no other glyph's rectangle. These pixels follow from the glyph table; every ink pixel is
// checked against it as it is painted.
//
// Capitals stand seven rows tall. Digits stand six, from the second row of the cell to the
// seventh: the status line wipes the figures it changes (score, clock) from a line's second row
// down, and the lives figure only down to its seventh, so a digit kept inside those rows never
// leaves a trace. Small letters are five rows, their ascenders reach the capital height, and g j p
// q y hang two rows below the baseline, which the nine-row cell leaves room for. Strokes are one
// pixel wide. About a third of the capitals begin on a column they share with the cell before, so
// they start one column in; the other capitals start there too, which keeps two blank columns
// between capitals; only G and I, whose advances are a column short, use their first column. Every
// glyph leaves the last column of its advance blank so neighbouring characters never touch, except
// x and the double quote: an advance of 3, or of 4 less a shared first column, leaves no room for
// both a recognisable shape and a gap.
#include "font_art.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "font_glyphs.h"

namespace quellix::assets {

namespace {

constexpr int kSheetWidth = 320;

// clang-format off
constexpr FontStrip kStrips[] = {
    {"ABCDEFGHI",
     {"..###.. .####.. ..###.. .###... .#####. .#####. .###.. .#...#. ###.",
      ".#...#. .#...#. .#...#. .#..#.. .#..... .#..... #...#. .#...#. .#..",
      ".#...#. .#...#. .#..... .#...#. .#..... .#..... #..... .#...#. .#..",
      ".#####. .####.. .#..... .#...#. .####.. .####.. #.###. .#####. .#..",
      ".#...#. .#...#. .#..... .#...#. .#..... .#..... #...#. .#...#. .#..",
      ".#...#. .#...#. .#...#. .#..#.. .#..... .#..... #...#. .#...#. .#..",
      ".#...#. .####.. ..###.. .###... .#####. .#..... .###.. .#...#. ###.",
      "....... ....... ....... ....... ....... ....... ...... ....... ....",
      "....... ....... ....... ....... ....... ....... ...... ....... ...."}},
    {"JKLMNOPQR",
     {"....#. .#...#. .#.... .#....#. .#...#. ..###.. .####.. ..###.. .####..",
      "....#. .#..#.. .#.... .##..##. .##..#. .#...#. .#...#. .#...#. .#...#.",
      "....#. .#.#... .#.... .#.##.#. .#.#.#. .#...#. .#...#. .#...#. .#...#.",
      "....#. .##.... .#.... .#....#. .#.#.#. .#...#. .####.. .#...#. .####..",
      "....#. .#.#... .#.... .#....#. .#..##. .#...#. .#..... .#.#.#. .#.#...",
      ".#..#. .#..#.. .#.... .#....#. .#...#. .#...#. .#..... .#..#.. .#..#..",
      "..##.. .#...#. .####. .#....#. .#...#. ..###.. .#..... ..##.#. .#...#.",
      "...... ....... ...... ........ ....... ....... ....... ....... .......",
      "...... ....... ...... ........ ....... ....... ....... ....... ......."}},
    {"STUVWXYZ",
     {"..###.. .#####. .#...#. .#...#. .#...#. .#...#. .#...#. .#####.",
      ".#...#. ...#... .#...#. .#...#. .#...#. .#...#. .#...#. .....#.",
      ".#..... ...#... .#...#. .#...#. .#...#. ..#.#.. ..#.#.. ....#..",
      "..###.. ...#... .#...#. .#...#. .#.#.#. ...#... ...#... ...#...",
      ".....#. ...#... .#...#. ..#.#.. .#.#.#. ..#.#.. ...#... ..#....",
      ".#...#. ...#... .#...#. ..#.#.. .##.##. .#...#. ...#... .#.....",
      "..###.. ...#... ..###.. ...#... .#...#. .#...#. ...#... .#####.",
      "....... ....... ....... ....... ....... ....... ....... .......",
      "....... ....... ....... ....... ....... ....... ....... ......."}},
    {",!-?%1234",
     {".... .#.. ..... ..###.. ##..#.. ..... ...... ..... .....",
      ".... .#.. ..... .#...#. ##..#.. ..#.. .###.. ###.. ..#..",
      ".... .#.. ..... .....#. ...#... .##.. #...#. ...#. .##..",
      ".... .#.. .###. ....#.. ..#.... ..#.. ...#.. .##.. #.#..",
      ".... .#.. ..... ...#... .#..... ..#.. ..#... ...#. ####.",
      ".#.. .... ..... ....... #..##.. ..#.. .#.... ...#. ..#..",
      ".#.. .#.. ..... ...#... #..##.. .###. #####. ###.. ..#..",
      "#... .... ..... ....... ....... ..... ...... ..... .....",
      ".... .... ..... ....... ....... ..... ...... ..... ....."}},
    {"56789",
     {"..... ...... ..... ...... ......",
      "####. ..##.. ####. .###.. .###..",
      "#.... .#.... ...#. #...#. #...#.",
      "###.. ####.. ..#.. .###.. #...#.",
      "...#. #...#. ..#.. #...#. .####.",
      "...#. #...#. .#... #...#. ...#..",
      "###.. .###.. .#... .###.. .##...",
      "..... ...... ..... ...... ......",
      "..... ...... ..... ...... ......"}},
    {"0:+=\"().",
     {"...... ... ....... ..... .#.# ..#. .#.. ...",
      ".###.. #.. ...#... ..... .#.# .#.. ..#. ...",
      "#..##. ... ...#... .###. .... .#.. ..#. ...",
      "#.#.#. ... .#####. ..... .... .#.. ..#. ...",
      "##..#. ... ...#... .###. .... .#.. ..#. ...",
      "#...#. #.. ...#... ..... .... .#.. ..#. ...",
      ".###.. ... ....... ..... .... .#.. ..#. .#.",
      "...... ... ....... ..... .... ..#. .#.. ...",
      "...... ... ....... ..... .... .... .... ..."}},
    {"/_",
     {".....#.. ........",
      ".....#.. ........",
      "....#... ........",
      "...#.... ........",
      "..#..... ........",
      ".#...... ........",
      ".#...... ........",
      "........ .#####..",
      "........ ........"}},
    {"abcdefghi",
     {"...... #.... ..... ...#. ..... ..##. ..... #.... #..",
      "...... #.... ..... ...#. ..... .#... ..... #.... ...",
      ".##... ###.. .###. .###. .##.. ###.. .###. ###.. #..",
      "...#.. #..#. #.... #..#. #..#. .#... #..#. #..#. #..",
      ".###.. #..#. #.... #..#. ####. .#... #..#. #..#. #..",
      "#..#.. #..#. #.... #..#. #.... .#... #..#. #..#. #..",
      ".###.. ###.. .###. .###. .###. .#... .###. #..#. #..",
      "...... ..... ..... ..... ..... ..... ...#. ..... ...",
      "...... ..... ..... ..... ..... ..... .##.. ..... ..."}},
    {"jklmnopqr",
     {"..#.. #..... #.. ...... ..... ..... ..... ...... ....",
      "..... #..... #.. ...... ..... ..... ..... ...... ....",
      "..#.. #..#.. #.. ####.. ###.. .##.. ###.. .###.. #.#.",
      "..#.. #.#... #.. #.#.#. #..#. #..#. #..#. #..#.. ##..",
      "..#.. ##.... #.. #.#.#. #..#. #..#. #..#. #..#.. #...",
      "..#.. #.#... #.. #.#.#. #..#. #..#. #..#. #..#.. #...",
      "..#.. #..#.. #.. #.#.#. #..#. .##.. ###.. .###.. #...",
      "..#.. ...... ... ...... ..... ..... #.... ...#.. ....",
      "##... ...... ... ...... ..... ..... #.... ...#.. ...."}},
    {"stuvwxyz",
     {"...... ..... ..... ..... ...... ... ..... ......",
      "...... .#... ..... ..... ...... ... ..... ......",
      ".###.. ###.. #..#. #.#.. #...#. #.# #..#. ####..",
      "#..... .#... #..#. #.#.. #...#. #.# #..#. ..#...",
      ".##... .#... #..#. #.#.. #.#.#. .#. #..#. .#....",
      "...#.. .#... #..#. #.#.. #.#.#. #.# #..#. #.....",
      "###... ..##. .###. .#... .#.#.. #.# .###. ####..",
      "...... ..... ..... ..... ...... ... ...#. ......",
      "...... ..... ..... ..... ...... ... .##.. ......"}},
};
// clang-format on

[[noreturn]] void refuse(char ch, const std::string& why) {
  std::fprintf(stderr, "font art: glyph '%c': %s\n", ch, why.c_str());
  std::abort();
}

// Formatted in one go: a chain of string additions here draws a false -Wrestrict from g++ 12 at
// -O3.
std::string at(int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d)", x, y);
  return text;
}

const Glyph& glyph_of(char ch) {
  if (const Glyph* g = find_glyph(ch)) return *g;
  refuse(ch, "the game has no glyph for this character");
}

bool covers(const Glyph& g, int x, int y) {
  return x >= g.c1 && x <= g.c2 && y >= g.r1 && y <= g.r2;
}

// Inks column c1 + dx, row r1 + dy of the glyph's cell, or stops the program if that pixel is
// not the glyph's alone.
void ink_pixel(unsigned char* sheet, const Glyph& g, int dx, int dy, unsigned char ink) {
  const int x = g.c1 + dx;
  const int y = g.r1 + dy;
  if (dx >= g.advance)
    refuse(g.ch, "ink at " + at(x, y) + ", past its advance of " + std::to_string(g.advance));
  if (!covers(g, x, y)) refuse(g.ch, "ink at " + at(x, y) + ", outside its cell");
  for (const Glyph& other : kGlyphs)
    if (&other != &g && covers(other, x, y))
      refuse(g.ch, "ink at " + at(x, y) + ", which the cell of '" + other.ch + "' covers too");
  sheet[y * kSheetWidth + x] = ink;
}

}  // namespace

void draw_font_strips(unsigned char* sheet, std::span<const FontStrip> strips, unsigned char ink) {
  for (const FontStrip& strip : strips) {
    for (int dy = 0; dy < kFontArtRows; ++dy) {
      const std::string row_name = "art row " + std::to_string(dy);
      std::string_view row = strip.rows[static_cast<std::size_t>(dy)];
      for (char ch : strip.chars) {
        const Glyph& g = glyph_of(ch);
        const std::size_t end = row.find(' ');
        const std::string_view block = row.substr(0, end);
        row.remove_prefix(end == std::string_view::npos ? row.size() : end + 1);
        if (static_cast<int>(block.size()) != g.advance)
          refuse(ch, row_name + " is " + std::to_string(block.size()) +
                         " columns wide, not its advance of " + std::to_string(g.advance));
        for (int dx = 0; dx < g.advance; ++dx) {
          const char c = block[static_cast<std::size_t>(dx)];
          if (c == '#')
            ink_pixel(sheet, g, dx, dy, ink);
          else if (c != '.')
            refuse(ch, row_name + " holds '" + c + "', neither '#' nor '.'");
        }
      }
      if (!row.empty())
        refuse(strip.chars.front(), row_name + " of its strip has blocks left over");
    }
  }
}

// The font is painted in ink alone: neighbouring characters stand one blank column apart, and
// a drop shadow would fill that column and run into the next letter.
void draw_font(unsigned char* sheet, unsigned char ink, unsigned char /*shade*/) {
  for (const Glyph& g : kGlyphs) {
    std::ptrdiff_t times = 0;
    for (const FontStrip& strip : kStrips)
      times += std::count(strip.chars.begin(), strip.chars.end(), g.ch);
    if (times != 1) refuse(g.ch, "drawn " + std::to_string(times) + " times instead of once");
  }
  draw_font_strips(sheet, kStrips, ink);
}

}  // namespace quellix::assets
