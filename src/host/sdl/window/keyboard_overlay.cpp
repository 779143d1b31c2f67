#include "keyboard_overlay.h"

#include <algorithm>
#include <string_view>

#include "block_font.h"

namespace quellix::sdl {

using common::OnScreenKeyboard;
using common::Rect;

namespace {

// The widest row has ten keys; the keys of shorter rows share its width.
constexpr int kColumns = 10;

void label(std::uint32_t* target, int pitch, const Rect& key, std::string_view text,
           std::uint32_t colour) {
  const int n = static_cast<int>(text.size());
  const int cell = std::max(1, std::min(key.h / (kGlyphH + 2), key.w / (n * (kGlyphW + 1) + 1)));
  const int w = block_text_width(text, cell);
  draw_block_text(target, pitch, key.x + (key.w - w) / 2, key.y + (key.h - kGlyphH * cell) / 2,
                  cell, text, colour);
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
  fill_rect(target, pitch, r, kKeyboardPlate);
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
      fill_rect(target, pitch, key, chosen ? kKeyboardChosen : kKeyboardKey);
      label(target, pitch, key, keys[static_cast<std::size_t>(col)].label,
            chosen ? kKeyboardChosenLabel : kKeyboardLabel);
    }
  }
  return r;
}

}  // namespace quellix::sdl
