#include "sdl_host.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "keymap.h"
#include "mouse_buttons.h"
#include "replay_keys.h"
#include "screenshot.h"
#include "viewport.h"
#include "window_keys.h"

namespace quellix::sdl {

namespace {

// The game enters the PC thousands of times a second in some loops; asking the window system
// for events once a millisecond is as responsive and costs far less.
constexpr std::uint64_t kPumpIntervalUs = 1000;
// While nothing comes from the window system, SDL is still asked this often, for what only it
// knows of.
constexpr std::uint64_t kQuietPumpUs = 50000;
// How long a note stays in the title bar.
constexpr std::uint64_t kTitleNoteUs = 4000000;
constexpr const char* kTitle = "Quellix";
constexpr const char* kScreenshotFolder = "screenshots";
// How long a click's mark stays on a replay, in the replay's own time.
constexpr std::uint64_t kMarkUs = 1000000;
constexpr int kGraphicsMode = 19;
// The PC timer's tick (65,536 / 1,193,182 s): the time of day, the only clock a loop that idles
// can look at, shows nothing new sooner.
constexpr std::uint64_t kTimerTickUs = 54925;
// A pad is only read, at each step: with one plugged in, a loop that waits for the player still
// looks at it about once a display frame, so a press, a push of the stick or the name entry's
// keyboard answers as quickly as in play.
constexpr std::uint64_t kPadLookUs = 16000;
// The longest one SDL_WaitEventTimeout is asked to wait; a longer wait loops.
constexpr std::uint64_t kLongestWaitMs = 1000000;

using common::MouseButtons;
using common::PausedClock;

std::uint16_t button_bit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButtons::kLeft;
    case SDL_BUTTON_RIGHT:
      return MouseButtons::kRight;
    case SDL_BUTTON_MIDDLE:
      return MouseButtons::kMiddle;
    default:
      return 0;
  }
}

bool is_modifier(SDL_Scancode scancode) {
  return scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI;
}

bool toggles_fullscreen(const SDL_KeyboardEvent& event) {
  return sdl::toggles_fullscreen(event.keysym.scancode, event.keysym.mod);
}

}  // namespace

SdlHost::SdlHost(GameWindow& window)
    : window_(window), screenshots_(std::filesystem::absolute(kScreenshotFolder)) {}

void SdlHost::watch(replay::ReplayControl& control, const std::string& file_name) {
  replay_ = &control;
  title_ = std::string(kTitle) + " - replay of " + file_name;
  window_.set_title(title_);
}

void SdlHost::stop_watching() {
  replay_ = nullptr;
  replay_ended_ = false;
  window_.show_replay(nullptr);
}

std::uint64_t SdlHost::real_us() const {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count());
}

std::uint64_t SdlHost::now_us() { return clock_.now_us(real_us()); }

void SdlHost::poll() {
  pump();
  if (clock_.paused()) hold_while_paused();
  pad_action(pad_.step(input_, now_us()));
  input_.deliver(now_us());
  present_if_due();
  expire_title_note();
}

void SdlHost::wait_until(std::uint64_t until_us) {
  idling_ = false;
  for (;;) {
    poll();
    const std::uint64_t now = now_us();
    if (now >= until_us) return;
    const std::uint64_t end = real_us() + (until_us - now);
    // The screen cannot change while the game waits, so what it drew goes out from within its
    // waits: the poll that ends this one presents when a refresh has come meanwhile. Play
    // waits 10 ms a frame, less than a refresh, and so wakes once a frame. Only a longer wait
    // wakes for the refresh, so that what it holds up is on the window in time.
    if (end >= next_present_us_ + present_interval_us() && !shows_machine()) {
      sleep_until_real(next_present_us_);
    } else {
      sleep_until_real(end);
    }
  }
}

void SdlHost::idle() {
  poll();
  const bool again = idling_;
  idling_ = true;
  const std::uint64_t real = real_us();
  std::uint64_t wake = next_present_us_;
  if (again) {
    // A loop that waits for the player, on its second pass or later: nothing on the screen
    // changes until some input comes, a held-back key release is due, or the time of day moves
    // on, which it does only once a timer tick. What the game drew before calling goes out at
    // the next refresh; after that there is nothing else to wake for (but a note in the title
    // bar running out).
    wake = real + (pad_.pads() > 0 ? kPadLookUs : kTimerTickUs);
    if (!shows_machine()) wake = std::min(wake, next_present_us_);
    const std::uint64_t due = input_.next_due_us();
    if (due != common::InputState::kNothingDue) {
      const std::uint64_t now = now_us();
      wake = std::min(wake, real + (due > now ? due - now : 0));
    }
    if (title_note_until_us_ != 0) wake = std::min(wake, title_note_until_us_);
  }
  // A single pass (the game looks once and goes on) waits no longer than the next present.
  if (wake <= real) return;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, ms_until(wake))) handle(event);
}

int SdlHost::ms_until(std::uint64_t real_deadline_us) const {
  const std::uint64_t real = real_us();
  if (real_deadline_us <= real) return 0;
  // Rounded up: waking a little late costs nothing, waking early only wakes again.
  return static_cast<int>(
      std::min<std::uint64_t>((real_deadline_us - real + 999) / 1000, kLongestWaitMs));
}

bool SdlHost::shows_machine() const {
  // The text screen is rendered whole to be compared; it is only up at the end, so take it as
  // changed.
  return pc::video_mode() == kGraphicsMode && display_.shows(pc::graphics_screen(), pc::dac());
}

std::uint64_t SdlHost::present_interval_us() const {
  return 1000000 / static_cast<std::uint64_t>(window_.refresh_hz());
}

void SdlHost::sleep_until_real(std::uint64_t real_deadline_us) {
  const std::uint64_t real = real_us();
  if (real_deadline_us > real)
    std::this_thread::sleep_for(std::chrono::microseconds(real_deadline_us - real));
}

void SdlHost::pump() {
  const std::uint64_t real = real_us();
  if (last_look_us_ != 0 && real - last_look_us_ < kPumpIntervalUs) return;
  last_look_us_ = real;
  // SDL is asked only when it may have something: the window system sent input, SDL's own queue
  // holds an event (a pad plugged in, a window change the program made), or a pad is plugged in,
  // whose state SDL reads only when asked. What SDL keeps to itself otherwise (a window's focus
  // settling, a pad plugged in, Ctrl+C on the terminal) is still seen a moment later.
  const bool quiet = last_pump_us_ != 0 && real - last_pump_us_ < kQuietPumpUs &&
                     pad_.pads() == 0 && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) &&
                     !window_.input_may_be_waiting();
  if (quiet) return;
  last_pump_us_ = real;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
}

void SdlHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Closing the window ends the game on the spot, as switching the PC off would.
      throw pc::ProgramEnd{0};
    case SDL_WINDOWEVENT:
      window_.handle(event.window);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        set_pause(clock_.reasons() | PausedClock::kByFocus);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        set_pause(clock_.reasons() & ~PausedClock::kByFocus);
        mouse_from_window();
        // Paused or not: a press the window system swallowed must not cost the click after the
        // game goes on.
        buttons_from_window();
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      pad_.other_input_used();
      handle_key(event.key);
      break;
    case SDL_MOUSEMOTION:
      pad_.other_input_used();
      update_mouse(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      pad_.other_input_used();
      handle_button(event.button);
      break;
    default:
      pad_action(pad_.handle(event, clock_.reasons() & PausedClock::kByKey));
      break;
  }
}

void SdlHost::handle_key(const SDL_KeyboardEvent& event) {
  const SDL_Scancode sc = event.keysym.scancode;
  if (event.type == SDL_KEYUP) {
    input_.release_key(sc, now_us());
  } else if (!event.repeat && window_key_down(event)) {
    return;
  } else if (replay_) {
    // The player's keys never reach a replayed game; a held key does not repeat its command.
    if (!event.repeat) replay_key_down(event);
    return;
  } else if (clock_.paused()) {
    return;  // the game is not running: a key pressed meanwhile is not its
  } else if (event.repeat) {
    input_.repeat_key(sc);
  } else {
    input_.press_key(sc, pc_key(event.keysym.sym, sc), now_us());
  }
}

bool SdlHost::window_key_down(const SDL_KeyboardEvent& event) {
  switch (window_key(event.keysym.scancode, event.keysym.mod)) {
    case WindowKey::kNone:
      return false;
    case WindowKey::kFullscreen:
      window_.toggle_fullscreen();
      break;
    case WindowKey::kScreenshot:
      take_screenshot();
      break;
    case WindowKey::kPause:
      // A replay's pause is the replay's own: it still steps a frame at a time and jumps.
      if (replay_) return false;
      set_pause(clock_.reasons() ^ PausedClock::kByKey);
      break;
    case WindowKey::kIntegerScale:
      window_.set_integer_scale(!window_.integer_scale());
      mouse_from_window();
      break;
  }
  return true;
}

namespace {

// What a replay's key does to it, the same while it plays and at its end (where the end's own
// loop leaves out the keys that have nothing left to play).
void control_replay(replay::ReplayControl& control, ReplayKey key, Uint16 modifiers) {
  const auto skip = static_cast<std::int64_t>(skip_us(modifiers));
  switch (key) {
    case ReplayKey::kNone:
      break;
    case ReplayKey::kPause:
      control.toggle_pause();
      break;
    case ReplayKey::kBack:
      control.skip(-skip);
      break;
    case ReplayKey::kForward:
      control.skip(skip);
      break;
    case ReplayKey::kFaster:
      control.faster();
      break;
    case ReplayKey::kSlower:
      control.slower();
      break;
    case ReplayKey::kStep:
      control.step();
      break;
    case ReplayKey::kStart:
    case ReplayKey::kAgain:
      control.jump_to(0);
      break;
    case ReplayKey::kEnd:
      control.jump_to(control.length_us());
      break;
    case ReplayKey::kInput:
      control.toggle_input_shown();
      break;
  }
}

}  // namespace

bool SdlHost::replay_key_down(const SDL_KeyboardEvent& event) {
  const ReplayKey key = replay_key(event.keysym.sym, event.keysym.scancode);
  if (key == ReplayKey::kNone) return false;
  control_replay(*replay_, key, event.keysym.mod);
  return true;
}

void SdlHost::handle_button(const SDL_MouseButtonEvent& event) {
  update_mouse(event.x, event.y);
  const std::uint16_t bit = button_bit(event.button);
  if (!bit) return;
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    if (clock_.reasons() & PausedClock::kByKey) {
      // A click goes on with the game; it is not a click in the game.
      swallowed_ |= bit;
      set_pause(clock_.reasons() & ~PausedClock::kByKey);
    } else if (!clock_.paused()) {
      input_.press_button(bit, now_us());
    }
  } else if (swallowed_ & bit) {
    swallowed_ &= static_cast<std::uint16_t>(~bit);
  } else {
    input_.release_button(bit, now_us());
  }
}

void SdlHost::update_mouse(int x, int y) {
  input_.move_mouse(common::to_driver(window_.picture_in_window(), x, y));
}

void SdlHost::mouse_from_window() {
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  update_mouse(x, y);
}

void SdlHost::buttons_from_window() {
  // SDL's own idea of the buttons misses a release made over another window; the pointer's
  // state on the whole screen does not.
  const auto bits = [](Uint32 mask) {
    std::uint16_t b = 0;
    if (mask & SDL_BUTTON_LMASK) b |= MouseButtons::kLeft;
    if (mask & SDL_BUTTON_RMASK) b |= MouseButtons::kRight;
    if (mask & SDL_BUTTON_MMASK) b |= MouseButtons::kMiddle;
    return b;
  };
  const std::uint16_t window_down = bits(SDL_GetMouseState(nullptr, nullptr));
  const std::uint16_t really_down = bits(SDL_GetGlobalMouseState(nullptr, nullptr));
  input_.take_buttons(window_down, really_down, now_us());
}

void SdlHost::set_pause(unsigned reasons) {
  if (clock_.set(reasons, real_us()) && clock_.paused()) {
    input_.drop_all();
    pad_.hold_back();
  }
  window_.show_pause_sign(clock_.paused());
}

void SdlHost::pad_action(PadInput::Action action) {
  switch (action) {
    case PadInput::Action::kNone:
      break;
    case PadInput::Action::kTogglePause:
      set_pause(clock_.reasons() ^ PausedClock::kByKey);
      break;
    case PadInput::Action::kResume:
      set_pause(clock_.reasons() & ~PausedClock::kByKey);
      break;
    case PadInput::Action::kLastGone:
      // The player put the pad down, or its cable came out: the game waits for them.
      set_pause(clock_.reasons() | PausedClock::kByKey);
      break;
  }
}

void SdlHost::hold_while_paused() {
  // The game does not run at all while paused: no frame advances, no input reaches it. The
  // window still answers: the sign, exposures, fullscreen, screenshots, closing.
  while (clock_.paused()) {
    present();
    expire_title_note();
    SDL_Event event;
    // Nothing but the player, or a note in the title bar running out, ends the wait.
    const bool woken = title_note_until_us_ == 0
                           ? SDL_WaitEvent(&event) != 0
                           : SDL_WaitEventTimeout(&event, ms_until(title_note_until_us_)) != 0;
    if (woken) {
      handle(event);
      while (clock_.paused() && SDL_PollEvent(&event)) handle(event);
    }
  }
  present();
}

void SdlHost::take_screenshot() {
  // The machine's own screen, as the game drew it: the pause sign is the window's, not the
  // game's, and is not in it.
  pc::Frame shot;
  pc::render(shot);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string error;
  const auto path = save_screenshot(shot, screenshots_, local, error);
  if (path) {
    note(title_ + " - screenshot saved to " + path->string(),
         "screenshot saved: " + path->filename().string());
  } else {
    note(title_ + " - no screenshot: " + error, "no screenshot: " + error);
  }
}

void SdlHost::note(const std::string& title_note, const std::string& picture_note) {
  window_.set_title(title_note);
  window_.show_notice(picture_note);
  title_note_until_us_ = real_us() + kTitleNoteUs;
}

void SdlHost::expire_title_note() {
  if (title_note_until_us_ == 0 || real_us() < title_note_until_us_) return;
  title_note_until_us_ = 0;
  window_.set_title(title_);
  window_.show_notice({});
}

void SdlHost::present_if_due() {
  const std::uint64_t real = real_us();
  if (real < next_present_us_) return;
  present();
  const std::uint64_t interval = present_interval_us();
  next_present_us_ += interval;
  if (next_present_us_ <= real) next_present_us_ = real + interval;
}

void SdlHost::show_replay_overlay() {
  if (!replay_) return;
  replay::ReplayControl& control = *replay_;
  const std::uint64_t moment = control.moment_us();
  overlay_.status = replay_status(moment, control.length_us(), replay::speed_name(control.speed()),
                                  control.paused() && !replay_ended_);
  overlay_.show_input = control.input_shown();
  overlay_.buttons = control.input().buttons;
  overlay_.ended = replay_ended_;
  overlay_.marks.clear();
  for (const auto& press : control.input().presses) {
    if (press.at_us > moment || moment - press.at_us >= kMarkUs) continue;
    overlay_.marks.push_back({press.x / 2, press.y, press.button});
  }
  window_.show_replay(&overlay_);
}

void SdlHost::present() {
  window_.show_keyboard(pad_.keyboard());
  show_replay_overlay();
  // Mode 19 is followed byte by byte; the text screen is rendered whole and compared.
  if (pc::video_mode() == kGraphicsMode) {
    window_.present(frame_, display_.update_graphics(pc::graphics_screen(), pc::dac(), frame_));
  } else {
    pc::render(frame_);
    window_.present(frame_, display_.update_rendered(frame_));
  }
}

bool SdlHost::stay_on_replay_end() {
  replay::ReplayControl& control = *replay_;
  replay_ended_ = true;
  showed_replay_end_ = true;
  window_.set_title(title_ + " - ended");
  const auto go_back = [&](bool again) {
    replay_ended_ = false;
    window_.set_title(title_);
    return again;
  };
  present();
  SDL_Event event;
  for (;;) {
    const bool woken = title_note_until_us_ == 0
                           ? SDL_WaitEvent(&event) != 0
                           : SDL_WaitEventTimeout(&event, ms_until(title_note_until_us_)) != 0;
    expire_title_note();
    if (!woken) {
      present();
      continue;
    }
    switch (event.type) {
      case SDL_QUIT:
      case SDL_MOUSEBUTTONDOWN:
        return go_back(false);
      case SDL_KEYDOWN: {
        const SDL_KeyboardEvent& key = event.key;
        if (key.repeat || is_modifier(key.keysym.scancode)) break;
        if (window_key_down(key)) break;
        // Back into the replay: from its start, or some way before its end; the other
        // commands have nothing to do at the end, and any other key closes.
        const ReplayKey command = replay_key(key.keysym.sym, key.keysym.scancode);
        switch (command) {
          case ReplayKey::kAgain:
          case ReplayKey::kStart:
          case ReplayKey::kBack:
            control_replay(control, command, key.keysym.mod);
            return go_back(true);
          case ReplayKey::kInput:
          case ReplayKey::kFaster:
          case ReplayKey::kSlower:
            control_replay(control, command, key.keysym.mod);
            break;
          case ReplayKey::kForward:
          case ReplayKey::kEnd:
            break;
          default:
            return go_back(false);
        }
        break;
      }
      case SDL_WINDOWEVENT:
        window_.handle(event.window);
        break;
      default:
        break;
    }
    present();
  }
}

void SdlHost::show_until_dismissed() {
  // The program waited for its key itself: that key was the player's answer.
  if (pc::console_answered()) return;
  present();
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_MOUSEBUTTONDOWN:
        return;
      case SDL_KEYDOWN:
        if (toggles_fullscreen(event.key)) {
          window_.toggle_fullscreen();
        } else if (!event.key.repeat && !is_modifier(event.key.keysym.scancode)) {
          return;
        }
        break;
      case SDL_WINDOWEVENT:
        window_.handle(event.window);
        break;
      default:
        break;
    }
    present();
  }
}

}  // namespace quellix::sdl
