// The desktop host: real time, the window's keyboard and mouse, and the display shown at the
// screen's refresh rate.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game_window.h"
#include "input_state.h"
#include "machine.h"
#include "pad_input.h"
#include "paused_clock.h"
#include "present_spans.h"
#include "replay_control.h"

namespace quellix::sdl {

class SdlHost : public pc::Host {
 public:
  explicit SdlHost(GameWindow& window);

  // Real time since the host started, less the time the game spent paused: a game that is not
  // looked at stands still, its waits and its clock with it.
  std::uint64_t now_us() override;
  // Delivers pending input; presents when a refresh is due. While the game is paused nothing
  // returns from here until it goes on. Closing the window ends the program here
  // (ProgramEnd{0}).
  void poll() override;
  // Sleeps in between, but never past the deadline nor past the next present.
  void wait_until(std::uint64_t until_us) override;
  // Sleeps until the next input or the next present, whichever comes first.
  void idle() override;

  // From now on the window shows a replay under control: its keys are the replay's
  // (replay_keys.h), its overlay is over the picture, and the title names the file.
  void watch(replay::ReplayControl& control, const std::string& file_name);
  // The replay is over and its control gone: no overlay, the plain title.
  void stop_watching();
  // At a replay's end: its last screen stays up with the sign, until the player closes it (a
  // key, a click, the window's close: false) or goes back into it (R, Home, Left: true, with the
  // jump given to the control).
  bool stay_on_replay_end();
  // Whether a replay's end stayed up: its last screen has been seen.
  bool showed_replay_end() const { return showed_replay_end_; }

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
  // Keys of the window's own (window_keys.h); false when the key is the game's.
  bool window_key_down(const SDL_KeyboardEvent& event);
  void handle_button(const SDL_MouseButtonEvent& event);
  void update_mouse(int x, int y);
  void mouse_from_window();
  void buttons_from_window();
  // The game stands still for these reasons (common::PausedClock's), or goes on.
  void set_pause(unsigned reasons);
  // What a game controller asks of the window (pad_input.h).
  void pad_action(PadInput::Action action);
  void hold_while_paused();
  // A replay's key; false when the key is none of them.
  bool replay_key_down(const SDL_KeyboardEvent& event);
  void take_screenshot();
  // A note in the title bar and over the picture (where fullscreen or no window manager shows
  // no title bar), for a few seconds.
  void note(const std::string& title_note, const std::string& picture_note);
  const std::string& title() const { return title_; }
  void show_replay_overlay();
  void expire_title_note();
  void present_if_due();
  // Whether the window shows the machine's screen as it is now: a present would send nothing.
  bool shows_machine() const;
  std::uint64_t present_interval_us() const;
  void present();
  void sleep_until_real(std::uint64_t real_deadline_us);
  // Whole milliseconds from now to a real time, for SDL's waits.
  int ms_until(std::uint64_t real_deadline_us) const;

  GameWindow& window_;
  // The player's folder for screenshots, fixed when the host starts: a replay runs in a scratch
  // folder of its own, which goes when it ends.
  std::filesystem::path screenshots_;
  std::string title_ = "Quellix";
  replay::ReplayControl* replay_ = nullptr;
  bool replay_ended_ = false;
  bool showed_replay_end_ = false;
  ReplayOverlay overlay_;
  Clock::time_point start_ = Clock::now();
  common::PausedClock clock_;
  std::uint64_t last_look_us_ = 0;         // real time SDL or the window system was last looked at
  std::uint64_t last_pump_us_ = 0;         // real time SDL was last asked for events
  std::uint64_t next_present_us_ = 0;      // real time
  std::uint64_t title_note_until_us_ = 0;  // real time; 0: the title is the plain one
  bool idling_ = false;                    // the last wait was idle(), not wait_until()

  common::InputState input_;
  // Buttons whose press ended a pause: their release is not the game's.
  std::uint16_t swallowed_ = 0;
  PadInput pad_;
  DisplayTracker display_;
  pc::Frame frame_;
};

}  // namespace quellix::sdl
