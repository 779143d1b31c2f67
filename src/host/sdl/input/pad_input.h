// Game controllers on the desktop, through SDL's game controller API: any pad SDL's mapping
// database knows (it ships with SDL) is taken when it is plugged in and let go when it goes, and
// read once a step into the shared feel (gamepad_input.h). What comes out reaches the machine as
// the mouse and the keys through the input state; the pad's Pause is the window's own
// (window_keys.h), as the keyboard's is.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gamepad_input.h"
#include "input_state.h"
#include "virtual_pad.h"

namespace quellix::sdl {

class PadInput {
 public:
  // What the window is to do about the pad.
  enum class Action {
    kNone,
    kTogglePause,  // Back: the Pause key
    kResume,       // a button pressed while the game stood still by the player's pause
    kLastGone,     // the only pad went away after it was played with
  };

  // Starts SDL's game controller subsystem (the pads present come as plugged-in events).
  PadInput();
  ~PadInput();
  PadInput(const PadInput&) = delete;
  PadInput& operator=(const PadInput&) = delete;

  // SDL's controller events: plugged in, pulled out, and while paused_by_key a press.
  Action handle(const SDL_Event& event, bool paused_by_key);
  // Reads the pads as they are at machine time now_us and moves input as the feel says.
  Action step(common::InputState& input, std::uint64_t now_us);
  // The game stood still: what is held now is not pressed again when it goes on.
  void hold_back() { pad_input_.hold_back(); }
  // Whether a pad, rather than the mouse or the keyboard, was the last thing the player used.
  bool last_used() const { return pad_input_.last_used(); }
  void other_input_used() { pad_input_.other_input_used(); }
  std::size_t pads() const { return pads_.size(); }
  // The on-screen keyboard while it is up: the game at its name entry (name_entry.h) and a pad
  // the last thing used. nullptr otherwise.
  const common::OnScreenKeyboard* keyboard() const { return pad_input_.keyboard(); }

 private:
  common::PadReading read() const;

  bool started_ = false;
  std::vector<SDL_GameController*> pads_;
  std::unique_ptr<VirtualPad> virtual_;  // tests only (virtual_pad.h)
  common::GamepadInput pad_input_;
  std::uint64_t last_step_us_ = 0;
  bool stepped_ = false;
  // Buttons that went down since the last step. The step reads the pads' state, and a quick tap
  // can go down and up again between two steps (the host sleeps while the game waits for the
  // player); the tap still counts, held for that one step.
  std::uint32_t pressed_since_step_ = 0;
};

}  // namespace quellix::sdl
