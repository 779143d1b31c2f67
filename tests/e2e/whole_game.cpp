/*
 * Appends the game's input in playing order while the script adds up the stated durations, so
 * changing one wait moves the time of every later shot.
 */
#include "whole_game.h"

namespace quellix::testing {

Script whole_game() {
  Script s;
  s.wait(500);
  s.line("mouse 160 100");
  s.click("left");
  s.wait(300);
  s.line("tap 1", 100);
  s.wait(500);
  s.wall_at(68, 98, 2500);
  s.shot("capture.png");
  int n = 0;
  for (int x : {90, 110, 130, 150, 170, 190, 210, 230, 250, 270, 290, 305}) {
    s.wall_at(x, 100, 2000);
    // Shots follow walls 4, 8 and 12.
    if (++n % 4 == 0) s.shot("across" + std::to_string(n) + ".png");
  }
  s.click("right");
  n = 0;
  for (int x : {35, 100})
    for (int y : {40, 70, 100, 130, 160, 185, 25}) {
      // Caps the walls at twelve: seven at x 35, then five at x 100, the last at y 160.
      if (n == 12) break;
      s.wall_at(x, y, 1500);
      s.shot("down" + std::to_string(++n) + ".png");
    }
  s.wait(1000);
  s.shot("entry.png");
  s.line("type ace", 300);
  s.line("tap enter", 100);
  s.wait(300);
  s.shot("over.png");
  return s;
}

}  // namespace quellix::testing
