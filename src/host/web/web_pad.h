// Game controllers in the page, through the browser's Gamepad API: the page reads the pads
// (page.js) and the shared pad code (gamepad_input.h) turns them into the mouse and the keys,
// the same feel and the same on-screen keyboard as the desktop's; the page draws the keyboard.
#pragma once

#include <cstdint>

#include "gamepad_input.h"
#include "input_state.h"

namespace quellix::web {

class WebPad {
 public:
  enum class Action {
    kNone,
    kLastGone,  // the only pad went away after it was played with: the game waits
  };

  // How the game stands, for how often the pads are worth reading.
  enum class Watch {
    kAlways,      // it moves (or waits a set time): the pads are read at each step
    kNowAndThen,  // it waits for the player: a pad not yet connected is looked for now and then
    kNever,       // it is paused: the pads are not read (a connected one stays watched)
  };

  // Reads the page's pads at machine time now_us and moves input as they say; Back presses the
  // Pause key, as the page's keyboard does. Reads nothing while the pads are not watched.
  Action step(common::InputState& input, std::uint64_t now_us);
  // Has the page watch the pads, or leave them alone, as the game stands at machine time now_us;
  // returns the machine time at which the pads next want a step (a connected pad's next
  // reading, a look for one beginning or ending), or common::InputState::kNothingDue.
  std::uint64_t watch(Watch how, std::uint64_t now_us);
  void other_input_used() { pad_input_.other_input_used(); }
  // The game stood still: what is held now is not pressed again when it goes on.
  void hold_back() { pad_input_.hold_back(); }
  // Whether a pad was there at the last step.
  bool connected() const { return connected_; }

 private:
  common::GamepadInput pad_input_;
  std::uint64_t last_step_us_ = 0;
  bool stepped_ = false;
  bool connected_ = false;
  bool watched_ = false;  // as the page was last told
  // While the game waits for the player: the end of the look for a pad under way, or the start
  // of the next.
  std::uint64_t look_ends_us_ = 0;
  std::uint64_t next_look_us_ = 0;
  int shown_key_ = -2;  // the keyboard's chosen key as the page shows it; -1 hidden
};

}  // namespace quellix::web
