#include "sdl_host.h"

#include <algorithm>
#include <thread>

#include "viewport.h"

namespace quellix::sdl {

namespace {

// The game enters the PC thousands of times a second in some loops; asking the window system
// for events once a millisecond is as responsive and costs far less.
constexpr std::uint64_t kPumpIntervalUs = 1000;
// What idle() gives away: short enough that the loop that called it reacts at once.
constexpr std::uint64_t kIdleUs = 1000;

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
    : window_(window), keyboard_([](std::uint8_t b) { pc::deliver_scancode(b); }) {}

std::uint64_t SdlHost::real_us() const {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count());
}

std::uint64_t SdlHost::now_us() { return (paused_ ? paused_at_us_ : real_us()) - paused_total_us_; }

void SdlHost::poll() {
  pump();
  keyboard_.send_due(now_us());
  send_mouse();
  present_if_due();
}

void SdlHost::wait_until(std::uint64_t until_us) {
  for (;;) {
    poll();
    const std::uint64_t now = now_us();
    if (now >= until_us) return;
    // While paused the machine's time does not move, so only the next present can end a sleep.
    const std::uint64_t real = real_us();
    const std::uint64_t due = paused_ ? next_present_us_ : real + (until_us - now);
    sleep_until_real(std::min(due, next_present_us_));
  }
}

void SdlHost::idle() {
  poll();
  sleep_until_real(std::min(real_us() + kIdleUs, next_present_us_));
}

void SdlHost::sleep_until_real(std::uint64_t real_deadline_us) {
  const std::uint64_t real = real_us();
  if (real_deadline_us > real)
    std::this_thread::sleep_for(std::chrono::microseconds(real_deadline_us - real));
}

void SdlHost::pump() {
  const std::uint64_t real = real_us();
  if (last_pump_us_ != 0 && real - last_pump_us_ < kPumpIntervalUs) return;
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
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focus_lost();
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focus_gained();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handle_key(event.key);
      break;
    case SDL_MOUSEMOTION:
      update_mouse(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      update_mouse(event.button.x, event.button.y);
      const std::uint16_t bit = button_bit(event.button.button);
      if (!bit) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        buttons_.press(bit, now_us());
      } else {
        buttons_.release(bit, now_us());
      }
      break;
    }
    default:
      break;
  }
}

void SdlHost::handle_key(const SDL_KeyboardEvent& event) {
  const SDL_Scancode sc = event.keysym.scancode;
  if (event.type == SDL_KEYUP) {
    keyboard_.release(sc, now_us());
  } else if (event.repeat) {
    keyboard_.repeat(sc);
  } else if (toggles_fullscreen(event)) {
    window_.toggle_fullscreen();
  } else {
    keyboard_.press(sc, pc_key(event.keysym.sym, sc), now_us());
  }
}

void SdlHost::update_mouse(int x, int y) {
  const DriverPoint p = to_driver(window_.picture_in_window(), x, y);
  mouse_x_ = p.x;
  mouse_y_ = p.y;
}

void SdlHost::send_mouse() { pc::set_mouse(buttons_.state(now_us()), mouse_x_, mouse_y_); }

void SdlHost::focus_lost() {
  // Whatever was held when the player looked away must not stay down in the game.
  keyboard_.release_all();
  buttons_.clear();
  send_mouse();
  if (!paused_) {
    paused_ = true;
    paused_at_us_ = real_us();
  }
}

void SdlHost::focus_gained() {
  if (paused_) {
    paused_total_us_ += real_us() - paused_at_us_;
    paused_ = false;
  }
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  update_mouse(x, y);
}

void SdlHost::present_if_due() {
  const std::uint64_t real = real_us();
  if (real < next_present_us_) return;
  present();
  const std::uint64_t interval = 1000000 / static_cast<std::uint64_t>(window_.refresh_hz());
  next_present_us_ += interval;
  if (next_present_us_ <= real) next_present_us_ = real + interval;
}

void SdlHost::present() {
  pc::render(frame_);
  window_.present(frame_);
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
