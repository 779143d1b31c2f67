// What the window draws over a replay's picture: a bar with the replay's time, its length and
// speed (and the recorded buttons held), a frame where each recent click was, the sign at the
// replay's end; and, in a game as in a replay, a notice (a screenshot saved). Like the pause
// sign these go over the window's picture, never into the PC's screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewport.h"

namespace quellix::sdl {

struct ReplayOverlay {
  struct Mark {
    int x = 0;  // screen pixels, 0..319 and 0..199
    int y = 0;
    std::uint16_t button = 0;  // one bit of common::MouseButtons
    friend bool operator==(const Mark&, const Mark&) = default;
  };
  std::string status;         // replay_status()
  bool show_input = false;    // the buttons in the bar and the marks
  std::uint16_t buttons = 0;  // held, common::MouseButtons bits
  std::vector<Mark> marks;
  bool ended = false;  // the sign at the end
  friend bool operator==(const ReplayOverlay&, const ReplayOverlay&) = default;
};

// "1:05 / 10:00  2x", "1:05 / 10:00  paused": whole seconds, the length rounded up.
std::string replay_status(std::uint64_t moment_us, std::uint64_t length_us, const char* speed,
                          bool paused);

// The bar: across the bottom left of the picture, always as wide as its longest text, so that a
// new text covers the old.
common::Rect replay_bar_rect(const common::Rect& picture);
common::Rect draw_replay_bar(std::uint32_t* target, int pitch, const common::Rect& picture,
                             const ReplayOverlay& overlay);

// A square frame around the place of a click, in the button's colour.
common::Rect click_mark_rect(const common::Rect& picture, const ReplayOverlay::Mark& mark);
common::Rect draw_click_mark(std::uint32_t* target, int pitch, const common::Rect& picture,
                             const ReplayOverlay::Mark& mark);

// "REPLAY ENDED" and what the keys do then, in the middle of the picture.
common::Rect ended_sign_rect(const common::Rect& picture);
common::Rect draw_ended_sign(std::uint32_t* target, int pitch, const common::Rect& picture);

// A line across the top of the picture.
common::Rect notice_rect(const common::Rect& picture, const std::string& text);
common::Rect draw_notice(std::uint32_t* target, int pitch, const common::Rect& picture,
                         const std::string& text);

inline constexpr std::uint32_t kOverlayPlate = 0x101018;
inline constexpr std::uint32_t kOverlayText = 0xE0E0E0;
inline constexpr std::uint32_t kOverlayLit = 0xFFD040;
inline constexpr std::uint32_t kMarkLeft = 0xFFD040;
inline constexpr std::uint32_t kMarkRight = 0x40D0FF;
inline constexpr std::uint32_t kMarkMiddle = 0xFF60C0;

}  // namespace quellix::sdl
