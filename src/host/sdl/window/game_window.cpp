#include "game_window.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string_view>

#include "draw_surface.h"
#include "keyboard_overlay.h"
#include "pause_sign.h"
#include "present_spans.h"
#include "window_icon.h"
#include "window_manager.h"
#include "window_start.h"

namespace quellix::sdl {

using common::Rect;

namespace {

constexpr Uint32 kWindowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

// SDL falls back on video drivers that show nothing (offscreen, dummy) when there is no display.
// A game nobody can see is of no use, so unless the player names a driver in SDL_VIDEODRIVER,
// only drivers with a screen are tried. Wayland is left out where no compositor is announced:
// its library would complain on the terminal before SDL could say that it failed.
void choose_video_drivers() {
  if (SDL_getenv("SDL_VIDEODRIVER")) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && !SDL_getenv("WAYLAND_DISPLAY")) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// The saved place, when some display still shows part of a window there; centred otherwise. The
// size is bounded by the usable area of the display it opens on: a size no display shows would
// only cost memory (four bytes a pixel, twice over where the picture is converted).
SDL_Window* create_window(const WindowSettings& settings) {
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int display = 0;
  if (settings.x && settings.y) {
    const SDL_Rect wanted{*settings.x, *settings.y, settings.width, settings.height};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect bounds;
      SDL_Rect common;
      if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &common)) {
        x = wanted.x;
        y = wanted.y;
        display = i;
        break;
      }
    }
  }
  std::optional<Rect> usable;
  if (SDL_Rect area; SDL_GetDisplayUsableBounds(display, &area) == 0)
    usable = Rect{area.x, area.y, area.w, area.h};
  const WindowSettings fitted = within_display(settings, usable);
  return SDL_CreateWindow("Quellix", x, y, fitted.width, fitted.height, kWindowFlags);
}

// Opens the window and makes sure it has a surface to draw on. The native window surface is
// asked for first; where the video driver has none, SDL's own texture-backed surface stands in,
// which means starting the video again with the hint reset.
SDL_Window* open_with_surface(const WindowSettings& settings, std::string& error) {
  choose_video_drivers();
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    SDL_Window* window = create_window(settings);
    if (!window) {
      error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
    if (SDL_GetWindowSurface(window)) return window;
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const WindowSettings& settings, std::string& error) {
  SDL_Window* window = open_with_surface(settings, error);
  if (!window) return nullptr;
  std::unique_ptr<GameWindow> game_window(new GameWindow(window));
  game_window->integer_scale_ = settings.integer_scale;
  if (settings.fullscreen) game_window->toggle_fullscreen();
  return game_window;
}

GameWindow::GameWindow(SDL_Window* window) : window_(window) {
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  set_window_icon(window_);
  // The game draws its own mouse cursor.
  SDL_ShowCursor(SDL_DISABLE);
  // Keys go to the game as scan codes; no input method may hold them back for composing text.
  SDL_StopTextInput();
  read_refresh_rate();
  remember_windowed_place();
  x11_ = X11Present::attach(window_);
  input_watch_ = X11InputWatch::attach(window_);
}

GameWindow::~GameWindow() {
  // Before the window and the display they are on.
  input_watch_.reset();
  x11_.reset();
  if (staging_) SDL_FreeSurface(staging_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::read_refresh_rate() {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  refresh_hz_ = 60;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    refresh_hz_ = mode.refresh_rate;
}

void GameWindow::remember_windowed_place() {
  if (fullscreen_) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  // A window manager puts a new window's frame where it was asked to, and the picture inside
  // it below the title bar; the place to ask for next time is the frame's, or the window would
  // creep down by a title bar every run.
  int top = 0;
  int left = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  framed_x_ = windowed_.x - left;
  framed_y_ = windowed_.y - top;
}

void GameWindow::toggle_fullscreen() {
  if (!fullscreen_) {
    remember_windowed_place();
    by_hand_ = !has_window_manager(window_);
    if (by_hand_) {
      // Nobody would answer a request for fullscreen: the window covers its display itself.
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0)
        return;
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
      SDL_RaiseWindow(window_);
    } else {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    fullscreen_ = true;
  } else {
    fullscreen_ = false;
    if (by_hand_) {
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
      SDL_SetWindowBordered(window_, SDL_TRUE);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
    }
  }
  redraw_ = true;
}

void GameWindow::set_integer_scale(bool on) {
  if (on == integer_scale_) return;
  integer_scale_ = on;
  redraw_ = true;
}

void GameWindow::show_pause_sign(bool on) {
  if (on == sign_) return;
  sign_ = on;
  redraw_ = true;
}

void GameWindow::show_keyboard(const common::OnScreenKeyboard* keyboard) {
  const int key = keyboard ? keyboard->row() * 100 + keyboard->column() : -1;
  keyboard_ = keyboard;
  if (key == keyboard_key_) return;
  keyboard_key_ = key;
  redraw_ = true;
}

void GameWindow::show_replay(const ReplayOverlay* overlay) {
  if (!overlay) {
    if (replay_) redraw_ = true;
    replay_.reset();
    return;
  }
  if (replay_ && *replay_ == *overlay) return;
  // What goes away from over the picture needs the picture drawn again under it; the bar alone
  // is a plate that covers what it showed before.
  if (!replay_ || replay_->marks != overlay->marks || replay_->ended != overlay->ended ||
      replay_->show_input != overlay->show_input) {
    redraw_ = true;
  } else {
    bar_changed_ = true;
  }
  replay_ = *overlay;
}

void GameWindow::show_notice(const std::string& text) {
  if (text == notice_) return;
  notice_ = text;
  redraw_ = true;
}

void GameWindow::set_title(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void GameWindow::handle(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MOVED:
      remember_windowed_place();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      remember_windowed_place();
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      read_refresh_rate();
      redraw_ = true;
      break;
    default:
      break;
  }
}

WindowSettings GameWindow::settings() const {
  WindowSettings s;
  s.x = framed_x_;
  s.y = framed_y_;
  s.width = windowed_.w;
  s.height = windowed_.h;
  s.fullscreen = fullscreen_;
  s.integer_scale = integer_scale_;
  return s;
}

Rect GameWindow::picture_in(int width, int height) const {
  return integer_scale_ ? common::integer_picture_rect(width, height)
                        : common::picture_rect(width, height);
}

Rect GameWindow::picture_in_window() const {
  int w = 0;
  int h = 0;
  int pw = 0;
  int ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  if (pw <= 0 || ph <= 0 || (pw == w && ph == h)) return picture_in(w, h);
  // The picture is placed in drawable pixels; the mouse speaks window units.
  const Rect p = picture_in(pw, ph);
  return {p.x * w / pw, p.y * h / ph, p.w * w / pw, p.h * h / ph};
}

void GameWindow::redraw_everything(SDL_Surface* surface, SDL_Surface* target) {
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (target != surface) SDL_FillRect(target, nullptr, 0);
}

void GameWindow::present(const pc::Frame& frame, const std::vector<RowSpan>& changed) {
  // The window surface has the drawable's size at this moment, whatever the window was asked to
  // be.
  SDL_Surface* window_surface = SDL_GetWindowSurface(window_);
  if (!window_surface || window_surface->w <= 0 || window_surface->h <= 0) {
    redraw_ = true;  // minimised, or being resized: what changed meanwhile is not on it
    return;
  }
  // On an X server that shares memory with the program the picture is drawn where the server
  // reads it itself (x11_present.h); a surface made anew holds nothing yet.
  bool fresh = false;
  SDL_Surface* shared =
      x11_ ? x11_->shared_surface(window_surface->w, window_surface->h, fresh) : nullptr;
  if (fresh || (shared != nullptr) != on_shared_) redraw_ = true;
  on_shared_ = shared != nullptr;
  SDL_Surface* surface = shared ? shared : window_surface;
  const bool new_staging = !staging_ || staging_->w != surface->w || staging_->h != surface->h;
  std::string error;
  SDL_Surface* target = draw_surface(surface, staging_, error);
  if (!target) {
    // Nothing is drawn rather than four bytes a pixel into a surface with fewer; the next
    // present tries again.
    if (!cannot_draw_) std::cerr << "quellix: cannot show the picture: " << error << '\n';
    cannot_draw_ = true;
    redraw_ = true;
    return;
  }
  cannot_draw_ = false;
  const Rect dest = picture_in(surface->w, surface->h);
  const bool full =
      redraw_ || !scaler_.fits(frame.width, frame.height, dest) || (staging_ && new_staging);
  if (full) {
    redraw_everything(surface, target);
    scaler_.configure(frame.width, frame.height, dest);
    redraw_ = false;
  } else if (changed.empty() && !bar_changed_) {
    return;
  }

  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  auto* pixels = static_cast<std::uint32_t*>(target->pixels);
  const int pitch = target->pitch / 4;
  drawn_.clear();
  auto draw = [&](const RowSpan& span) {
    const Rect r =
        scaler_.draw(frame.rgb.data() + static_cast<std::ptrdiff_t>(span.row) * frame.width, span,
                     pixels, pitch);
    if (r.w > 0 && r.h > 0) drawn_.push_back(r);
  };
  if (full) {
    for (int row = 0; row < frame.height; ++row) draw({row, 0, frame.width});
  } else {
    for (const RowSpan& span : changed) draw(span);
  }
  if (keyboard_) {
    // Drawn over again whenever the picture under it changes, as the sign is.
    const Rect board = keyboard_rect(dest);
    const bool hit = full || std::any_of(drawn_.begin(), drawn_.end(), [&](const Rect& r) {
                       return r.x < board.x + board.w && board.x < r.x + r.w &&
                              r.y < board.y + board.h && board.y < r.y + r.h;
                     });
    if (hit) drawn_.push_back(draw_keyboard(pixels, pitch, dest, *keyboard_));
  }
  // Each overlay is drawn over again whenever the picture under it changes, as the sign is.
  const auto over = [&](const Rect& area) {
    return full || std::any_of(drawn_.begin(), drawn_.end(), [&](const Rect& r) {
             return r.x < area.x + area.w && area.x < r.x + r.w && r.y < area.y + area.h &&
                    area.y < r.y + r.h;
           });
  };
  if (replay_) {
    if (bar_changed_ || over(replay_bar_rect(dest)))
      drawn_.push_back(draw_replay_bar(pixels, pitch, dest, *replay_));
    if (replay_->show_input) {
      for (const auto& mark : replay_->marks)
        if (over(click_mark_rect(dest, mark)))
          drawn_.push_back(draw_click_mark(pixels, pitch, dest, mark));
    }
    if (replay_->ended && over(ended_sign_rect(dest)))
      drawn_.push_back(draw_ended_sign(pixels, pitch, dest));
  }
  bar_changed_ = false;
  if (!notice_.empty() && over(notice_rect(dest, notice_)))
    drawn_.push_back(draw_notice(pixels, pitch, dest, notice_));
  if (sign_) {
    // Whatever was drawn over the sign is drawn over again by it.
    const Rect sign = pause_sign_rect(dest);
    const bool hit = full || std::any_of(drawn_.begin(), drawn_.end(), [&](const Rect& r) {
                       return r.x < sign.x + sign.w && sign.x < r.x + r.w &&
                              r.y < sign.y + sign.h && sign.y < r.y + r.h;
                     });
    if (hit) drawn_.push_back(draw_pause_sign(pixels, pitch, dest));
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);

  if (full) {
    if (staging_) SDL_BlitSurface(staging_, nullptr, surface, nullptr);
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (!x11_ || !x11_->put(surface, &whole, 1)) SDL_UpdateWindowSurface(window_);
    return;
  }
  rects_.clear();
  for (const Rect& r : join_rects(drawn_)) rects_.push_back({r.x, r.y, r.w, r.h});
  if (staging_) {
    for (SDL_Rect r : rects_) {
      SDL_Rect to = r;
      SDL_BlitSurface(staging_, &r, surface, &to);
    }
  }
  if (!x11_ || !x11_->put(surface, rects_.data(), static_cast<int>(rects_.size())))
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

}  // namespace quellix::sdl
