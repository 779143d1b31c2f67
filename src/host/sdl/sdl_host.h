// The desktop host: real time, the window's keyboard and mouse, and the display shown at the
// screen's refresh rate.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>

#include "game_window.h"
#include "keyboard.h"
#include "machine.h"
#include "mouse_buttons.h"

namespace quellix::sdl {

class SdlHost : public pc::Host {
 public:
  explicit SdlHost(GameWindow& window);

  // Real time since the host started, less the time the window spent without focus: a game
  // that is not looked at stands still, its waits and its clock with it.
  std::uint64_t now_us() override;
  // Delivers pending input; presents when a refresh is due. Closing the window ends the program
  // here (ProgramEnd{0}).
  void poll() override;
  // Sleeps in between, but never past the deadline nor past the next present.
  void wait_until(std::uint64_t until_us) override;
  void idle() override;

  // After a fatal end: keeps the PC's text screen, with the game's last words, on the window
  // until a key, a click or the window's close; at once done when the program itself waited for
  // a key after its last words.
  void show_until_dismissed();

 private:
  using Clock = std::chrono::steady_clock;

  std::uint64_t real_us() const;
  void pump();
  void handle(const SDL_Event& event);
  void handle_key(const SDL_KeyboardEvent& event);
  void update_mouse(int x, int y);
  void send_mouse();
  void focus_lost();
  void focus_gained();
  void present_if_due();
  void present();
  void sleep_until_real(std::uint64_t real_deadline_us);

  GameWindow& window_;
  Clock::time_point start_ = Clock::now();
  std::uint64_t paused_total_us_ = 0;
  bool paused_ = false;
  std::uint64_t paused_at_us_ = 0;  // real time the pause began
  std::uint64_t last_pump_us_ = 0;
  std::uint64_t next_present_us_ = 0;  // real time

  Keyboard keyboard_;
  MouseButtons buttons_;
  int mouse_x_ = 0;  // driver coordinates
  int mouse_y_ = 0;
  pc::Frame frame_;
};

}  // namespace quellix::sdl
