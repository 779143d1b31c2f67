// The on-screen keyboard over the picture, as the window draws it for a player with only a pad
// at the name entry (onscreen_keyboard.h). Like the pause sign it goes over the window's picture
// and never into the PC's screen.
#pragma once

#include <cstdint>

#include "onscreen_keyboard.h"
#include "viewport.h"

namespace quellix::sdl {

// Where it goes: across the bottom of the picture, below the hi-score table's rows.
common::Rect keyboard_rect(const common::Rect& picture);

// Draws it into target (0xRRGGBB pixels, pitch pixels a row) at keyboard_rect(picture), the
// chosen key lit. Returns that rect.
common::Rect draw_keyboard(std::uint32_t* target, int pitch, const common::Rect& picture,
                           const common::OnScreenKeyboard& keyboard);

inline constexpr std::uint32_t kKeyboardPlate = 0x101018;
inline constexpr std::uint32_t kKeyboardKey = 0x303048;
inline constexpr std::uint32_t kKeyboardChosen = 0xFFD040;
inline constexpr std::uint32_t kKeyboardLabel = 0xE0E0E0;
inline constexpr std::uint32_t kKeyboardChosenLabel = 0x101018;

}  // namespace quellix::sdl
