/*
 * Joins all open controllers into one reading and feeds it to pad_input_, which moves the game's
 * input. handle() takes SDL's events: it keeps pads_ in line with what is plugged in and, unless
 * the player has paused, notes presses in pressed_since_step_. step() adds those to the state it
 * polls with read(), at most once per kStepUs, and then clears them. Both answer with an Action
 * for the caller to carry out.
 */
#include "pad_input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace quellix::sdl {

namespace {

// The game calls in far more often than a pad can change; a millisecond is fine enough.
constexpr std::uint64_t kStepUs = 1000;

struct ButtonBit {
  SDL_GameControllerButton button;
  std::uint32_t bit;
};

// handle() and read() both go through this table, so a button without a row here, such as a
// shoulder button, never sets a bit.
constexpr ButtonBit kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, common::kPadA},
    {SDL_CONTROLLER_BUTTON_B, common::kPadB},
    {SDL_CONTROLLER_BUTTON_X, common::kPadX},
    {SDL_CONTROLLER_BUTTON_Y, common::kPadY},
    {SDL_CONTROLLER_BUTTON_BACK, common::kPadBack},
    {SDL_CONTROLLER_BUTTON_START, common::kPadStart},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, common::kPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, common::kPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, common::kPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, common::kPadRight},
};

// Sint16 reaches one further down than up: -32768 / 32767 is just below -1, and the clamp brings
// it back.
double unit(Sint16 axis) { return std::clamp(static_cast<double>(axis) / 32767.0, -1.0, 1.0); }

}  // namespace

PadInput::PadInput() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) std::cerr << "quellix: no game controllers: " << SDL_GetError() << '\n';
  const char* pipe = std::getenv(kVirtualPadVariable);
  if (started_ && pipe && *pipe) virtual_ = std::make_unique<VirtualPad>(pipe);
}

PadInput::~PadInput() {
  // ~VirtualPad calls SDL's joystick functions, so it has to run before the subsystem is shut
  // down; left to the members' own destruction it would come after.
  virtual_.reset();
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

PadInput::Action PadInput::handle(const SDL_Event& event, bool paused_by_key) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // For an added pad, which is a device index; for a removed one it is an instance id, hence
      // the search by id below.
      SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
      if (!pad) {
        std::cerr << "quellix: a game controller cannot be used: " << SDL_GetError() << '\n';
      } else if (std::find(pads_.begin(), pads_.end(), pad) == pads_.end()) {
        pads_.push_back(pad);
        // A button held as it comes is not pressed in the game.
        pad_input_.hold_back();
      } else {
        SDL_GameControllerClose(pad);  // opened twice: SDL counts the opens
      }
      return Action::kNone;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto gone = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == event.cdevice.which;
      });
      if (gone == pads_.end()) return Action::kNone;
      SDL_GameControllerClose(*gone);
      pads_.erase(gone);
      if (!pads_.empty()) return Action::kNone;
      pad_input_.reset();
      const bool was_played = pad_input_.played();
      pad_input_.forget_played();
      return was_played ? Action::kLastGone : Action::kNone;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      // A paused game does not step the pad: its buttons come here. Back is Pause either way;
      // A or Start go on with the game, as a click does.
      if (!paused_by_key) {
        for (const ButtonBit& b : kButtons)
          if (b.button == event.cbutton.button) pressed_since_step_ |= b.bit;
        return Action::kNone;
      }
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) return Action::kTogglePause;
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A ||
          event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
        return Action::kResume;
      return Action::kNone;
    default:
      return Action::kNone;
  }
}

// Takes the stick whole from one pad but combines the rest: the strongest trigger and the buttons
// held on any pad. Sticks at (0.3, 0.4) and (0.6, 0) have lengths 0.5 and 0.6, so the second wins.
common::PadReading PadInput::read() const {
  common::PadReading r;
  for (SDL_GameController* pad : pads_) {
    const double x = unit(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    const double y = unit(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    // Two pads: the stick pushed further moves the cursor.
    if (std::hypot(x, y) > std::hypot(r.stick_x, r.stick_y)) {
      r.stick_x = x;
      r.stick_y = y;
    }
    for (const auto axis : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
      r.trigger = std::max(r.trigger, unit(SDL_GameControllerGetAxis(pad, axis)));
    for (const ButtonBit& b : kButtons)
      if (SDL_GameControllerGetButton(pad, b.button)) r.buttons |= b.bit;
  }
  return r;
}

PadInput::Action PadInput::step(common::InputState& input, std::uint64_t now_us) {
  // Runs even with no pad open, since the line that plugs in the virtual pad is read here.
  if (virtual_) virtual_->apply();
  if (pads_.empty()) return Action::kNone;
  // Returning early leaves pressed_since_step_ alone, so a tap waits for the next full step.
  if (stepped_ && now_us - last_step_us_ < kStepUs) return Action::kNone;
  // The first step counts as 0 long, and so does one whose clock went backwards: there the
  // unsigned difference wraps and passes the test above. From 5000 to 6200 gives 1200.
  const std::uint64_t step_us = stepped_ && now_us > last_step_us_ ? now_us - last_step_us_ : 0;
  stepped_ = true;
  last_step_us_ = now_us;
  common::PadReading reading = read();
  reading.buttons |= pressed_since_step_;
  pressed_since_step_ = 0;
  return pad_input_.step(reading, step_us, input, now_us) ? Action::kTogglePause : Action::kNone;
}

}  // namespace quellix::sdl
