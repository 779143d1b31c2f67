// Puts the game's globals back to their power-on state, for tests that run game code in-process.
#pragma once

#include "fake_host.h"

namespace quellix::testing {

// Every game global back to 0; the four picture buffers allocated (65,536 bytes each, zero).
void reset_game_state();
// Frees the picture buffers.
void free_game_buffers();

// A fresh machine in mode 19 with a fresh game: the usual start of a game test.
class GameTest {
 public:
  GameTest();
  ~GameTest();
  GameTest(const GameTest&) = delete;
  GameTest& operator=(const GameTest&) = delete;
  FakeHost host;
};

}  // namespace quellix::testing
