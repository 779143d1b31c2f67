// Where the game looks for each picture on the sprite sheet, corners included.
#pragma once

#include "picture.h"

namespace quellix::assets::layout {

inline constexpr Rect kCursorVertical{0, 0, 4, 4};
inline constexpr Rect kCursorHorizontal{5, 0, 9, 4};
inline constexpr Rect kMenuPointer{10, 0, 15, 4};

// The glyph cells and the row below them, which the comma and the brackets reach into.
inline constexpr Rect kFont{0, 5, 182, 32};

inline constexpr Rect kLevelComplete{0, 34, 140, 81};
inline constexpr Rect kGameOver{144, 33, 235, 89};
// The game writes "(CLICK MOUSE TO CONTINUE)" over the game-over box from this row of it on.
inline constexpr int kGameOverTextRow = 50;

inline constexpr int kBallFrames = 7;
inline constexpr int kBallSize = 5;
inline constexpr int kBallRow = 87;
inline constexpr Rect ball_frame(int k) {
  return {k * kBallSize, kBallRow, k * kBallSize + kBallSize - 1, kBallRow + kBallSize - 1};
}

// The menu: five items one below the other, the normal image on the left, the highlighted
// one beside it. The whole left column is also shown at once as the menu opens.
inline constexpr int kMenuItems = 5;
inline constexpr int kMenuItemWidth = 90;
inline constexpr int kMenuTop = 121;
inline constexpr int kMenuBottom = 198;
struct Rows {
  int top, bottom;
};
inline constexpr Rows kMenuRows[kMenuItems] = {
    {121, 132}, {137, 149}, {153, 165}, {169, 182}, {185, 198}};
inline constexpr Rect menu_item(int item, bool highlighted) {
  const int x = highlighted ? kMenuItemWidth : 0;
  return {x, kMenuRows[item].top, x + kMenuItemWidth - 1, kMenuRows[item].bottom};
}
inline constexpr Rect kMenuPanel{0, kMenuTop, 2 * kMenuItemWidth - 1, kMenuBottom};

// The cursor code keeps the pixels under the mouse here; the sheet has nothing of its own in it.
inline constexpr Rect kScratch{314, 195, 319, 199};

}  // namespace quellix::assets::layout
