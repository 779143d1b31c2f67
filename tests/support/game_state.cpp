#include "game_state.h"

#include "game.h"
#include "peli.h"

namespace quellix::testing {

void free_game_buffers() {
  for (auto& buffer : kuva) {
    delete[] buffer;
    buffer = nullptr;
  }
}

void reset_game_state() {
  // The game as just loaded, then the picture buffers its start would allocate.
  quellix::fresh_load();
  for (auto& buffer : kuva) buffer = new unsigned char[kBufferBytes]();
}

GameTest::GameTest() {
  reset_game_state();
  pc::textmode(19);
}

GameTest::~GameTest() { free_game_buffers(); }

}  // namespace quellix::testing
