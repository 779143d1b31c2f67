#include "keyboard_overlay.h"

#include <algorithm>
#include <string_view>

namespace quellix::sdl {

using common::OnScreenKeyboard;
using common::Rect;

namespace {

// The labels' letters, three columns by five rows, drawn for this keyboard.
constexpr int kGlyphW = 3;
constexpr int kGlyphH = 5;

struct Glyph {
  char c;
  const char* rows[kGlyphH];
};

constexpr Glyph kGlyphs[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
};

const Glyph* glyph(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

// The widest row has ten keys; the keys of shorter rows share its width.
constexpr int kColumns = 10;

void fill(std::uint32_t* target, int pitch, const Rect& r, std::uint32_t colour) {
  for (int y = r.y; y < r.y + r.h; ++y)
    std::fill_n(target + static_cast<std::ptrdiff_t>(y) * pitch + r.x, r.w, colour);
}

void label(std::uint32_t* target, int pitch, const Rect& key, std::string_view text,
           std::uint32_t colour) {
  const int n = static_cast<int>(text.size());
  const int cell = std::max(1, std::min(key.h / (kGlyphH + 2), key.w / (n * (kGlyphW + 1) + 1)));
  const int w = (n * (kGlyphW + 1) - 1) * cell;
  const int x0 = key.x + (key.w - w) / 2;
  const int y0 = key.y + (key.h - kGlyphH * cell) / 2;
  for (int i = 0; i < n; ++i) {
    const Glyph* g = glyph(text[static_cast<std::size_t>(i)]);
    if (!g) continue;
    for (int gy = 0; gy < kGlyphH; ++gy)
      for (int gx = 0; gx < kGlyphW; ++gx)
        if (g->rows[gy][gx] == '#')
          fill(target, pitch, {x0 + (i * (kGlyphW + 1) + gx) * cell, y0 + gy * cell, cell, cell},
               colour);
  }
}

}  // namespace

Rect keyboard_rect(const Rect& picture) {
  // The table's last row ends 145 of the 200 lines down; the keyboard takes the rest but a rim.
  const int top = picture.y + picture.h * 148 / 200;
  const int h = picture.y + picture.h * 198 / 200 - top;
  const int w = picture.w * 94 / 100;
  return {picture.x + (picture.w - w) / 2, top, w, h};
}

Rect draw_keyboard(std::uint32_t* target, int pitch, const Rect& picture,
                   const OnScreenKeyboard& keyboard) {
  const Rect r = keyboard_rect(picture);
  fill(target, pitch, r, kKeyboardPlate);
  const auto rows = OnScreenKeyboard::rows();
  const int count = static_cast<int>(rows.size());
  const int gap = std::max(1, r.h / 60);
  const int row_h = (r.h - gap) / count;
  const int unit = (r.w - gap) / kColumns;
  for (int row = 0; row < count; ++row) {
    const auto keys = rows[static_cast<std::size_t>(row)];
    const int n = static_cast<int>(keys.size());
    // A letter's key a tenth of the width, the row centred; the last row's three share it.
    const int span = n >= 7 ? unit : (r.w - gap) / n;
    const int row_w = span * n;
    const int x0 = r.x + gap + (r.w - gap - row_w) / 2;
    for (int col = 0; col < n; ++col) {
      const Rect key{x0 + col * span, r.y + gap + row * row_h, span - gap, row_h - gap};
      const bool chosen = row == keyboard.row() && col == keyboard.column();
      fill(target, pitch, key, chosen ? kKeyboardChosen : kKeyboardKey);
      label(target, pitch, key, keys[static_cast<std::size_t>(col)].label,
            chosen ? kKeyboardChosenLabel : kKeyboardLabel);
    }
  }
  return r;
}

}  // namespace quellix::sdl
