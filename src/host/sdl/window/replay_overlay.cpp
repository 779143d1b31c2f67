/*
 * Places each overlay over the scaled picture and paints it as filled rectangles and block
 * letters. Sizes are counted in cells that grow with the picture's width, so the overlays keep
 * their proportions in a larger window. Each draw function takes its area from the matching _rect
 * function and returns that same area, so a caller can learn beforehand which pixels will be
 * covered. The areas are cut to the picture, and text is then shortened to the width that is left.
 * Nothing is remembered between calls.
 */
#include "replay_overlay.h"

#include <algorithm>
#include <cstdio>

#include "block_font.h"
#include "mouse_buttons.h"

namespace quellix::sdl {

using common::MouseButtons;
using common::Rect;

namespace {

// The longest status the bar is sized for: "9999:59 / 9999:59  paused".
constexpr int kBarChars = 25;
// The three buttons after the text, as a mouse has them: left, middle, right.
constexpr int kButtonCells = 3 * (kGlyphW + 1) + 1;
constexpr std::uint16_t kButtonOrder[] = {MouseButtons::kLeft, MouseButtons::kMiddle,
                                          MouseButtons::kRight};

// A cell of the small letters: a pixel of the game's screen, as the window scales it.
int small_cell(const Rect& picture) { return std::max(1, picture.w / 320); }

// Minutes are not folded into hours: 3725 seconds gives "62:05".
std::string clock_text(std::uint64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                static_cast<unsigned long long>(seconds % 60));
  return text;
}

// The part of r inside picture. Rectangles that do not meet give a width or height of 0, never a
// negative one, which callers test for.
Rect clipped(const Rect& r, const Rect& picture) {
  const int x = std::max(r.x, picture.x);
  const int y = std::max(r.y, picture.y);
  const int right = std::min(r.x + r.w, picture.x + picture.w);
  const int bottom = std::min(r.y + r.h, picture.y + picture.h);
  return {x, y, std::max(0, right - x), std::max(0, bottom - y)};
}

// As many characters of text as fit in width at cell.
std::string fitting(const std::string& text, int width, int cell) {
  // n letters with gaps between them take n * (kGlyphW + 1) - 1 cells, as the last needs no gap;
  // the inner + 1 makes up for that. A width below zero gives no letters.
  const auto fit = static_cast<std::size_t>(std::max(0, (width / cell + 1) / (kGlyphW + 1)));
  return text.substr(0, std::min(text.size(), fit));
}

// Expects a single bit; anything other than right or middle gets the left button's colour.
std::uint32_t mark_colour(std::uint16_t button) {
  if (button == MouseButtons::kRight) return kMarkRight;
  if (button == MouseButtons::kMiddle) return kMarkMiddle;
  return kMarkLeft;
}

}  // namespace

std::string replay_status(std::uint64_t moment_us, std::uint64_t length_us, const char* speed,
                          bool paused) {
  // The moment is rounded down and the length up, so the moment shown cannot pass the length
  // before the replay does: 65,900,000 us reads "1:05" and a length of 599,000,001 us reads
  // "10:00".
  return clock_text(moment_us / 1000000) + " / " + clock_text((length_us + 999999) / 1000000) +
         "  " + (paused ? "paused" : speed);
}

Rect replay_bar_rect(const Rect& picture) {
  const int cell = small_cell(picture);
  // Room for the buttons is included whether or not they are shown, so switching them on or off
  // leaves the bar's size alone.
  const int w = (kBarChars * (kGlyphW + 1) + 1 + kButtonCells) * cell;
  const int h = (kGlyphH + 2) * cell;
  return clipped({picture.x + cell, picture.y + picture.h - h - cell, w, h}, picture);
}

Rect draw_replay_bar(std::uint32_t* target, int pitch, const Rect& picture,
                     const ReplayOverlay& overlay) {
  const Rect r = replay_bar_rect(picture);
  const int cell = small_cell(picture);
  fill_rect(target, pitch, r, kOverlayPlate);
  const std::string text = fitting(overlay.status, r.w - 2 * cell, cell);
  draw_block_text(target, pitch, r.x + cell, r.y + cell, cell, text, kOverlayText);
  if (overlay.show_input) {
    // The buttons start after the room for the longest text, not after the present text, so they
    // stay put as the time changes.
    int x = r.x + (kBarChars * (kGlyphW + 1) + 1) * cell;
    for (std::uint16_t button : kButtonOrder) {
      const Rect box = clipped({x, r.y + cell, kGlyphW * cell, kGlyphH * cell}, r);
      if (box.w > 0 && box.h > 0) {
        fill_rect(target, pitch, box,
                  overlay.buttons & button ? mark_colour(button) : kOverlayText);
        // A button not held is an outline one cell thick: the box was filled whole and its inside
        // is now painted back to the plate. A box cut too small to have an inside stays solid.
        if (!(overlay.buttons & button) && box.w > 2 * cell && box.h > 2 * cell)
          fill_rect(target, pitch, {box.x + cell, box.y + cell, box.w - 2 * cell, box.h - 2 * cell},
                    kOverlayPlate);
      }
      x += (kGlyphW + 1) * cell;
    }
  }
  return r;
}

Rect click_mark_rect(const Rect& picture, const ReplayOverlay::Mark& mark) {
  const int cell = small_cell(picture);
  // The middle of the screen pixel clicked, four of them either way.
  const int cx = picture.x + (2 * mark.x + 1) * picture.w / 640;
  // Doubling and adding one aims at the middle of the pixel. In a picture 400 high, y = 10 gives
  // 21 * 400 / 400 = 21, the middle of rows 20 and 21 that show it.
  const int cy = picture.y + (2 * mark.y + 1) * picture.h / 400;
  const int half = 4 * cell;
  // The odd side, 2 * half + 1, puts the clicked point exactly in the centre. Near an edge the
  // square is cut, and the frame is then drawn around what remains.
  return clipped({cx - half, cy - half, 2 * half + 1, 2 * half + 1}, picture);
}

Rect draw_click_mark(std::uint32_t* target, int pitch, const Rect& picture,
                     const ReplayOverlay::Mark& mark) {
  const Rect r = click_mark_rect(picture, mark);
  if (r.w <= 0 || r.h <= 0) return r;
  const int line = std::max(1, small_cell(picture) / 2 + 1);
  const std::uint32_t colour = mark_colour(mark.button);
  // A square cut very thin must not get sides thicker than itself, or they would be painted
  // outside r.
  const int t = std::min({line, r.w, r.h});
  fill_rect(target, pitch, {r.x, r.y, r.w, t}, colour);
  fill_rect(target, pitch, {r.x, r.y + r.h - t, r.w, t}, colour);
  fill_rect(target, pitch, {r.x, r.y, t, r.h}, colour);
  fill_rect(target, pitch, {r.x + r.w - t, r.y, t, r.h}, colour);
  return r;
}

namespace {

constexpr const char* kEndedWords = "REPLAY ENDED";
constexpr const char* kEndedKeys = "R: AGAIN   LEFT: BACK   OTHER KEYS: CLOSE";

// Twice the small cell, give or take rounding: a picture 960 wide has 6 here and 3 there.
int ended_cell(const Rect& picture) { return std::max(1, picture.w / 160); }

}  // namespace

Rect ended_sign_rect(const Rect& picture) {
  const int big = ended_cell(picture);
  const int small = small_cell(picture);
  const int w =
      std::max(block_text_width(kEndedWords, big), block_text_width(kEndedKeys, small)) + 4 * big;
  // From the top: two big cells, the large words, one big cell, then the line of keys with a small
  // cell above and below it, and a last big cell. draw_ended_sign counts its text rows the same
  // way.
  const int h = (kGlyphH + 3) * big + (kGlyphH + 2) * small + big;
  return clipped({picture.x + (picture.w - w) / 2, picture.y + (picture.h - h) / 2, w, h}, picture);
}

Rect draw_ended_sign(std::uint32_t* target, int pitch, const Rect& picture) {
  const Rect r = ended_sign_rect(picture);
  const int big = ended_cell(picture);
  const int small = small_cell(picture);
  fill_rect(target, pitch, r, kOverlayPlate);
  const int words = block_text_width(kEndedWords, big);
  // If the words are wider than the cut sign, the offset stops at 0 and fitting drops letters from
  // the end.
  draw_block_text(target, pitch, r.x + std::max(0, (r.w - words) / 2), r.y + 2 * big, big,
                  fitting(kEndedWords, r.w, big), kOverlayLit);
  const int keys = block_text_width(kEndedKeys, small);
  draw_block_text(target, pitch, r.x + std::max(0, (r.w - keys) / 2),
                  r.y + (kGlyphH + 3) * big + small, small, fitting(kEndedKeys, r.w, small),
                  kOverlayText);
  return r;
}

Rect notice_rect(const Rect& picture, const std::string& text) {
  const int cell = small_cell(picture);
  const int w = block_text_width(text, cell) + 2 * cell;
  const int h = (kGlyphH + 2) * cell;
  // Limited before centring, so a long text starts at the picture's left edge and loses only its
  // end in draw_notice.
  const int shown = std::min(w, picture.w);
  return clipped({picture.x + (picture.w - shown) / 2, picture.y + cell, shown, h}, picture);
}

Rect draw_notice(std::uint32_t* target, int pitch, const Rect& picture, const std::string& text) {
  const Rect r = notice_rect(picture, text);
  const int cell = small_cell(picture);
  fill_rect(target, pitch, r, kOverlayPlate);
  draw_block_text(target, pitch, r.x + cell, r.y + cell, cell, fitting(text, r.w - 2 * cell, cell),
                  kOverlayText);
  return r;
}

}  // namespace quellix::sdl
