// The desktop window and how the PC's display is put on it.
//
// The picture goes through the window surface, scaled by the program itself, and only the rows
// that changed since the last present are written and sent. On a machine without a GPU this is
// several times cheaper than SDL's renderer, which there draws through a software OpenGL with a
// pool of threads and redraws the whole window every frame (docs/benchmark.md); with a GPU the
// surface path still costs little, because a frame of this game changes a few hundred pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine.h"
#include "scaler.h"
#include "viewport.h"

namespace quellix::sdl {

class GameWindow {
 public:
  static constexpr int kDefaultWidth = 960;
  static constexpr int kDefaultHeight = 720;

  // Starts SDL's video and opens the window; nullptr and the reason in error when it cannot.
  static std::unique_ptr<GameWindow> open(std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Desktop fullscreen on, or back to the window.
  void toggle_fullscreen();
  // Resizes, exposures and display changes.
  void handle(const SDL_WindowEvent& event);

  // Puts the frame on the window: only the rows that differ from the last one shown.
  void present(const pc::Frame& frame);

  // The picture area in window coordinates, the units mouse events come in (on a HiDPI screen
  // these are not the drawable's pixels).
  Rect picture_in_window() const;
  // Presents a second worth making: the display's refresh rate.
  int refresh_hz() const { return refresh_hz_; }

 private:
  explicit GameWindow(SDL_Window* window);
  void read_refresh_rate();
  void redraw_everything();

  SDL_Window* window_;
  int refresh_hz_ = 60;
  bool redraw_ = true;              // the window surface is new or lost its contents
  SDL_Surface* staging_ = nullptr;  // only when the window surface is not 32-bit XRGB
  Scaler scaler_;
  std::vector<std::uint32_t> shown_;  // the frame on the window, as the PC rendered it
  std::vector<SDL_Rect> rects_;
};

}  // namespace quellix::sdl
