// The desktop window and how the PC's display is put on it.
//
// The picture goes through the window surface, scaled by the program itself, and only the
// parts that changed since the last present are written and sent (on an X server by the
// program itself, so that a present does not wait for the server: x11_present.h). On a machine
// without a GPU this is several times cheaper than SDL's renderer, which there draws through a
// software OpenGL with a pool of threads and redraws the whole window every frame
// (docs/benchmark.md); with a GPU the surface path still costs little, because a frame of this game
// changes a few hundred pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame_diff.h"
#include "machine.h"
#include "onscreen_keyboard.h"
#include "replay_overlay.h"
#include "scaler.h"
#include "settings.h"
#include "viewport.h"
#include "x11_input_watch.h"
#include "x11_present.h"

namespace quellix::sdl {

class GameWindow {
 public:
  // Starts SDL's video and opens the window as the settings say (size, place, fullscreen,
  // integer scaling); nullptr and the reason in error when it cannot.
  static std::unique_ptr<GameWindow> open(const WindowSettings& settings, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Fullscreen on the window's display, or back to the window as it was.
  void toggle_fullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Whole multiples of the game's pixels only (integer_picture_rect), or the largest 4:3 area.
  void set_integer_scale(bool on);
  bool integer_scale() const { return integer_scale_; }
  // The "PAUSED" sign over the picture, or not.
  void show_pause_sign(bool on);
  // The on-screen keyboard over the picture as it stands now, or none (nullptr).
  void show_keyboard(const common::OnScreenKeyboard* keyboard);
  // A replay's bar, marks and end sign over the picture as they stand now, or none (nullptr).
  void show_replay(const ReplayOverlay* overlay);
  // A line across the top of the picture (a screenshot saved), or none (empty).
  void show_notice(const std::string& text);
  void set_title(const std::string& title);
  // Resizes, moves, exposures and display changes.
  void handle(const SDL_WindowEvent& event);

  // Puts the frame on the window. changed holds the parts of frame that differ from the frame
  // last given (the window itself knows when it must draw everything anyway).
  void present(const pc::Frame& frame, const std::vector<RowSpan>& changed);

  // The picture area in window coordinates, the units mouse events come in (on a HiDPI screen
  // these are not the drawable's pixels).
  common::Rect picture_in_window() const;
  // Whether the window system may have input or news of the window for SDL: false only where
  // it can tell without asking SDL (on an X server) that SDL would find nothing.
  bool input_may_be_waiting() const { return !input_watch_ || input_watch_->input_waiting(); }
  // Presents a second worth making: the display's refresh rate.
  int refresh_hz() const { return refresh_hz_; }
  // What to remember for the next run: the windowed size and place, even while fullscreen.
  WindowSettings settings() const;

 private:
  explicit GameWindow(SDL_Window* window);
  void read_refresh_rate();
  void redraw_everything(SDL_Surface* surface, SDL_Surface* target);
  common::Rect picture_in(int width, int height) const;
  void remember_windowed_place();

  SDL_Window* window_;
  int refresh_hz_ = 60;
  bool redraw_ = true;  // the window surface is new, lost its contents, or missed a frame
  bool integer_scale_ = false;
  bool sign_ = false;
  const common::OnScreenKeyboard* keyboard_ = nullptr;
  int keyboard_key_ = -1;  // the chosen key as last drawn, row * 100 + column
  std::optional<ReplayOverlay> replay_;
  bool bar_changed_ = false;  // only the bar's text or buttons: it covers its old self
  std::string notice_;
  bool fullscreen_ = false;
  bool by_hand_ = false;     // fullscreen made by covering the display (no window manager)
  common::Rect windowed_{};  // size and place while not fullscreen
  int framed_x_ = 0;         // the place of its frame, where the window manager draws one
  int framed_y_ = 0;
  SDL_Surface* staging_ = nullptr;  // only when the window surface is not 32-bit XRGB
  bool cannot_draw_ = false;        // said so on the terminal
  Scaler scaler_;
  std::vector<common::Rect> drawn_;
  std::vector<SDL_Rect> rects_;
  std::unique_ptr<X11Present> x11_;             // on an X server: presents that do not wait for it
  std::unique_ptr<X11InputWatch> input_watch_;  // on an X server
  bool on_shared_ = false;                      // the last present drew on x11_'s shared surface
};

}  // namespace quellix::sdl
