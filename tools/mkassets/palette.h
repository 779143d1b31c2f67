// The game's 256 colours. The sprite sheet carries them, and the game takes its palette from
// there; the background picture carries the same palette so that picture tools show it right.
#pragma once

#include <array>
#include <cstdint>

namespace quellix::assets {

// 256 entries of red, green, blue, 8 bits each, as a PCX file keeps them.
using Palette = std::array<std::uint8_t, 768>;

Palette make_palette();

// Colours that mean something to the game, and those the pictures are drawn with.
namespace colour {

// The playfield's own meanings: free, wall, wall still growing.
inline constexpr std::uint8_t kFree = 0;
inline constexpr std::uint8_t kWall = 13;
inline constexpr std::uint8_t kGrowing = 37;
// Start-up paints the star greys over these; nothing may rely on them.
inline constexpr int kStarFirst = 220;
inline constexpr int kStarLast = 229;
// Never copied by the blit.
inline constexpr std::uint8_t kTransparent = 255;

// The menu frame the game draws itself: lit top and left, shaded bottom and right.
inline constexpr std::uint8_t kFrameLight = 4;
inline constexpr std::uint8_t kFrameDark = 12;

// Panels of the menu and the message boxes: night blue, darkest first.
inline constexpr std::uint8_t kPanelDeep = 1;
inline constexpr std::uint8_t kPanelDark = 2;
inline constexpr std::uint8_t kPanel = 3;
inline constexpr std::uint8_t kPanelLight = 5;
inline constexpr std::uint8_t kPanelEdge = 6;
// Brass for the name plate and the marks of the highlighted item.
inline constexpr std::uint8_t kBrassDark = 7;
inline constexpr std::uint8_t kBrass = 8;
inline constexpr std::uint8_t kBrassLight = 9;
// The face and lit edge of the highlighted item.
inline constexpr std::uint8_t kSelect = 10;
inline constexpr std::uint8_t kSelectLight = 11;

// The font's strokes, and a shade it may set them off with.
inline constexpr std::uint8_t kInk = 14;
inline constexpr std::uint8_t kShade = 15;

// Lettering ramps of the two message boxes, dark to bright.
inline constexpr std::uint8_t kRedFirst = 16;    // 16..19, game over
inline constexpr std::uint8_t kGreenFirst = 20;  // 20..23, level complete
inline constexpr int kLetterRamp = 4;

// The ball: its body from shadow to glint, and the band that turns with it.
inline constexpr std::uint8_t kBallDark = 24;
inline constexpr std::uint8_t kBall = 25;
inline constexpr std::uint8_t kBallLight = 26;
inline constexpr std::uint8_t kBallGlint = 27;
inline constexpr std::uint8_t kBandDark = 28;
inline constexpr std::uint8_t kBand = 29;

// The mouse cursors: a bright mark with a dark rim, readable on any ground.
inline constexpr std::uint8_t kCursor = 30;
inline constexpr std::uint8_t kCursorRim = 31;
// The lettering of a highlighted menu item, and its shadow.
inline constexpr std::uint8_t kLabelLit = 32;
inline constexpr std::uint8_t kLabelLitShade = 33;
inline constexpr std::uint8_t kGoldText = 34;
inline constexpr std::uint8_t kGoldShade = 35;
inline constexpr std::uint8_t kLabel = 36;

// Ramps of the background picture, each ordered from dark to bright, so that a colour one
// step down its own ramp is the same thing in less light (the lake's reflections rely on it).
struct Ramp {
  int first;
  int count;
  int last() const { return first + count - 1; }
  // The entry at position pos of a scale of the given size, clamped to the ramp.
  std::uint8_t at(int pos, int scale) const;
};
inline constexpr Ramp kSky{38, 64};
inline constexpr Ramp kSun{102, 8};
inline constexpr Ramp kCloud{110, 16};
inline constexpr Ramp kFarHills{126, 16};
inline constexpr Ramp kMidHills{142, 16};
inline constexpr Ramp kNearHills{158, 16};
inline constexpr Ramp kWater{174, 16};
inline constexpr Ramp kShore{190, 12};
inline constexpr Ramp kSparkle{202, 8};

}  // namespace colour

}  // namespace quellix::assets
