#include "game_window.h"

#include <algorithm>
#include <string_view>

#include "window_icon.h"

namespace quellix::sdl {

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

SDL_Window* create_window() {
  return SDL_CreateWindow("Quellix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                          GameWindow::kDefaultWidth, GameWindow::kDefaultHeight, kWindowFlags);
}

// Opens the window and makes sure it has a surface to draw on. The native window surface is
// asked for first; where the video driver has none, SDL's own texture-backed surface stands in,
// which means starting the video again with the hint reset.
SDL_Window* open_with_surface(std::string& error) {
  choose_video_drivers();
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    SDL_Window* window = create_window();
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

std::unique_ptr<GameWindow> GameWindow::open(std::string& error) {
  SDL_Window* window = open_with_surface(error);
  if (!window) return nullptr;
  return std::unique_ptr<GameWindow>(new GameWindow(window));
}

GameWindow::GameWindow(SDL_Window* window) : window_(window) {
  SDL_SetWindowMinimumSize(window_, 320, 240);
  set_window_icon(window_);
  // The game draws its own mouse cursor.
  SDL_ShowCursor(SDL_DISABLE);
  // Keys go to the game as scan codes; no input method may hold them back for composing text.
  SDL_StopTextInput();
  read_refresh_rate();
}

GameWindow::~GameWindow() {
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

void GameWindow::toggle_fullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_ = true;
}

void GameWindow::handle(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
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

Rect GameWindow::picture_in_window() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return picture_rect(w, h);
}

void GameWindow::redraw_everything() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (staging_ && (staging_->w != surface->w || staging_->h != surface->h)) {
    SDL_FreeSurface(staging_);
    staging_ = nullptr;
  }
  if (!staging_ && surface->format->format != SDL_PIXELFORMAT_RGB888)
    staging_ =
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (staging_) SDL_FillRect(staging_, nullptr, 0);
  shown_.clear();
}

void GameWindow::present(const pc::Frame& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->w <= 0 || surface->h <= 0) return;  // minimised, or being resized
  const Rect dest = picture_rect(surface->w, surface->h);
  const bool full = redraw_ || !scaler_.fits(frame.width, frame.height, dest) ||
                    (staging_ && (staging_->w != surface->w || staging_->h != surface->h));
  if (full) {
    redraw_everything();
    scaler_.configure(frame.width, frame.height, dest);
    redraw_ = false;
  }
  const auto spans = update_changed_rows(shown_, frame.rgb, frame.width, frame.height);
  if (spans.empty() && !full) return;

  SDL_Surface* target = staging_ ? staging_ : surface;
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  auto* pixels = static_cast<std::uint32_t*>(target->pixels);
  const int pitch = target->pitch / 4;
  rects_.clear();
  for (const RowSpan& span : spans) {
    const Rect r =
        scaler_.draw(frame.rgb.data() + static_cast<std::ptrdiff_t>(span.row) * frame.width, span,
                     pixels, pitch);
    if (r.w <= 0) continue;
    // A changed row joins the rectangle of the row above it when they touch, so a moving
    // picture goes out as a few bands rather than one rectangle per row.
    if (!rects_.empty() && rects_.back().y + rects_.back().h == r.y) {
      SDL_Rect& last = rects_.back();
      const int left = std::min(last.x, r.x);
      const int right = std::max(last.x + last.w, r.x + r.w);
      last.x = left;
      last.w = right - left;
      last.h += r.h;
    } else {
      rects_.push_back({r.x, r.y, r.w, r.h});
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);

  if (staging_) {
    if (full) {
      SDL_BlitSurface(staging_, nullptr, surface, nullptr);
    } else {
      for (SDL_Rect r : rects_) {
        SDL_Rect to = r;
        SDL_BlitSurface(staging_, &r, surface, &to);
      }
    }
  }
  if (full) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  }
}

}  // namespace quellix::sdl
