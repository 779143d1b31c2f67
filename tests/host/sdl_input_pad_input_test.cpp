// Game controllers through SDL's own API, on SDL's virtual joystick (no display, no device): what
// the pad does reaches the machine as the mouse driver's states and the keyboard's bytes.
#include "pad_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "input_seen.h"
#include "machine.h"
#include "mouse_buttons.h"

namespace quellix::sdl {
namespace {

using common::MouseButtons;
using Action = PadInput::Action;
using Bytes = std::vector<std::uint8_t>;

using testing::MouseSeen;

constexpr std::uint64_t kFrameUs = 10000;

class PadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    before_ = pc::attach_input_tap(&seen_);
    pad_.emplace();
    plug_in();
  }
  void TearDown() override {
    if (stick_) SDL_JoystickClose(stick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    pump();
    pad_.reset();
    pc::attach_input_tap(before_);
  }

  void plug_in() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index_, 0) << SDL_GetError();
    stick_ = SDL_JoystickOpen(index_);
    ASSERT_NE(stick_, nullptr) << SDL_GetError();
    pump();
    ASSERT_EQ(pad_->pads(), 1u);
    run(1);  // the window steps the pad at once: what is held from here on is pressed
  }
  Action unplug() {
    SDL_JoystickClose(stick_);
    stick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
    return pump();
  }
  // SDL's events through the pad, as the window hands them on; the last action asked for.
  Action pump(bool paused = false) {
    Action last = Action::kNone;
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (const Action a = pad_->handle(event, paused); a != Action::kNone) last = a;
    return last;
  }
  void axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_JoystickSetVirtualAxis(stick_, a, value);
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0);
  }
  // frames steps of the pad, the input delivered after each; the last action asked for.
  Action run(int frames) {
    Action last = Action::kNone;
    for (int i = 0; i < frames; ++i) {
      pump();
      now_ += kFrameUs;
      if (const Action a = pad_->step(input_, now_); a != Action::kNone) last = a;
      input_.deliver(now_);
    }
    return last;
  }
  Bytes bytes() { return std::exchange(seen_.bytes, {}); }

  testing::InputSeen seen_;
  pc::InputTap* before_ = nullptr;
  common::InputState input_;
  std::optional<PadInput> pad_;
  int index_ = -1;
  SDL_Joystick* stick_ = nullptr;
  std::uint64_t now_ = 1000000;
};

struct Deflection {
  Sint16 x;
  Sint16 y;
  Sint16 trigger;
  int frames;
  int to_x;  // from (320, 100)
  int to_y;
};

TEST_F(PadInputTest, TheStickMovesTheDriversCursorByTheDocumentedAmounts) {
  const Deflection cases[] = {
      {0, 0, 0, 100, 320, 100},         {4000, -4000, 0, 100, 320, 100},  // inside the dead zone
      {32767, 0, 0, 25, 480, 100},  // full tilt: 640 units a second
      {-32768, 0, 0, 25, 160, 100},     {0, 32767, 0, 25, 320, 180},  // 320 a second down
      {18845, 0, 0, 100, 480, 100},      // half way past the dead zone: a quarter
      {32767, 0, 32767, 100, 480, 100},  // the slow trigger: a quarter
      {32767, 32767, 0, 100, 639, 199},  // held at the edges
      {-32768, -32768, 0, 100, 0, 0},
  };
  for (const Deflection& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " trigger " << c.trigger);
    input_.move_mouse({320, 100});
    axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
    axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, c.trigger);
    run(1);  // the pad's state read first, the time counted from here
    input_.move_mouse({320, 100});
    run(c.frames);
    EXPECT_EQ(seen_.last_mouse().x, c.to_x);
    EXPECT_EQ(seen_.last_mouse().y, c.to_y);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    run(1);
  }
}

TEST_F(PadInputTest, TheMouseMovedLastWinsAndTheStickGoesOnFromThere) {
  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  run(1);
  input_.move_mouse({10, 50});  // the mouse moved in the window
  run(25);
  EXPECT_EQ(seen_.last_mouse(), (MouseSeen{0, 170, 50}));
}

TEST_F(PadInputTest, TheButtonsAreTheMouseButtonsAndTheKeys) {
  button(SDL_CONTROLLER_BUTTON_A, true);
  run(1);
  EXPECT_EQ(seen_.last_mouse().buttons, MouseButtons::kLeft);
  button(SDL_CONTROLLER_BUTTON_A, false);
  button(SDL_CONTROLLER_BUTTON_X, true);
  run(10);
  EXPECT_EQ(seen_.last_mouse().buttons, MouseButtons::kRight);
  button(SDL_CONTROLLER_BUTTON_X, false);
  button(SDL_CONTROLLER_BUTTON_B, true);
  run(10);
  EXPECT_EQ(seen_.last_mouse().buttons, MouseButtons::kRight);
  button(SDL_CONTROLLER_BUTTON_B, false);
  run(10);
  EXPECT_EQ(seen_.last_mouse().buttons, 0);

  bytes();
  button(SDL_CONTROLLER_BUTTON_START, true);
  run(1);
  EXPECT_EQ(bytes(), Bytes{0x01}) << "Start is Esc";
  button(SDL_CONTROLLER_BUTTON_START, false);
  run(10);
  EXPECT_EQ(bytes(), Bytes{0x81});

  button(SDL_CONTROLLER_BUTTON_BACK, true);
  EXPECT_EQ(run(1), Action::kTogglePause) << "Back is the window's Pause key";
  EXPECT_EQ(bytes(), Bytes{}) << "the window's keys never reach the game";
  button(SDL_CONTROLLER_BUTTON_BACK, false);
  run(1);
}

TEST_F(PadInputTest, ThePadPulledOutAfterPlayAsksForThePauseAndOnePluggedInIsTaken) {
  EXPECT_EQ(unplug(), Action::kNone) << "a pad never used goes quietly";
  EXPECT_EQ(pad_->pads(), 0u);
  plug_in();
  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  run(5);
  EXPECT_GT(seen_.last_mouse().x, 0);
  EXPECT_TRUE(pad_->last_used());
  EXPECT_EQ(unplug(), Action::kLastGone);
}

TEST_F(PadInputTest, WhilePausedBackGoesOnAndAOrStartGoOnAsAClickDoes) {
  button(SDL_CONTROLLER_BUTTON_BACK, true);
  EXPECT_EQ(pump(true), Action::kTogglePause);
  button(SDL_CONTROLLER_BUTTON_BACK, false);
  button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(pump(true), Action::kResume);
  EXPECT_EQ(pump(false), Action::kNone);
  // The A that went on with the game is not a click in it.
  pad_->hold_back();
  run(5);
  EXPECT_EQ(seen_.last_mouse().buttons, 0);
}

}  // namespace
}  // namespace quellix::sdl
