// Small helpers shared by the playfield tests: reading and painting the playfield map (buffer 1)
// and the screen by pixel, and the walled field a level starts with.
#pragma once

#include "peli.h"

namespace quellix::playfield_test {

inline unsigned char& map_at(int x, int y) { return kuva[1][y * 320 + x]; }
inline unsigned char& screen_at(int x, int y) { return pixel[y * 320 + x]; }

// Both the map and the screen, as the game paints walls.
inline void paint(int x, int y, unsigned char value) {
  map_at(x, y) = value;
  screen_at(x, y) = value;
}

// The border the level setup draws: rows 0 and 199, columns 0 and 319.
inline void draw_border() {
  for (int x = 0; x < 320; ++x) map_at(x, 0) = map_at(x, 199) = colour_wall;
  for (int y = 0; y < 200; ++y) map_at(0, y) = map_at(319, y) = colour_wall;
}

// A finished wall straight across the field (row y) or straight down it (column x).
inline void wall_across(int y) {
  for (int x = 0; x < 320; ++x) map_at(x, y) = colour_wall;
}
inline void wall_down(int x) {
  for (int y = 0; y < 200; ++y) map_at(x, y) = colour_wall;
}

// Slot 0..n - 1 of the ball table.
inline void put_ball(int slot, int x10, int y10, int vx = 0, int vy = 0) {
  pallox[slot] = static_cast<std::int16_t>(x10);
  palloy[slot] = static_cast<std::int16_t>(y10);
  pxs[slot] = static_cast<std::int16_t>(vx);
  pys[slot] = static_cast<std::int16_t>(vy);
}

}  // namespace quellix::playfield_test
