// The sign a paused game shows. The window draws it over the picture, never into the PC's screen:
// the game's own memory stays exactly as the game left it.
#pragma once

#include <cstdint>

#include "viewport.h"

namespace quellix::sdl {

// Where the sign goes in a picture: centred, about a third of its width.
common::Rect pause_sign_rect(const common::Rect& picture);

// Draws the sign (a dark plate, a light frame and the word in large block letters) into target,
// 0xRRGGBB pixels with pitch pixels to a row, at pause_sign_rect(picture). Returns that rect.
common::Rect draw_pause_sign(std::uint32_t* target, int pitch, const common::Rect& picture);

inline constexpr std::uint32_t kPauseSignPlate = 0x101018;
inline constexpr std::uint32_t kPauseSignFrame = 0xE0E0E0;
inline constexpr std::uint32_t kPauseSignLetters = 0xFFD040;

}  // namespace quellix::sdl
