/*
 * Prepares the window's settings for opening and keeps them between runs. Loading and saving find
 * the file through the same helper, so what one run writes the next one reads.
 */
#include "window_start.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "xdg_folders.h"

namespace quellix::sdl {

WindowSettings with_options(WindowSettings saved, const Options& options) {
  if (options.window) {
    saved.width = options.window->width;
    saved.height = options.window->height;
    saved.fullscreen = false;
  }
  // Comes after the window size, so with both options the size is taken and fullscreen still wins.
  // A missing switch leaves the saved choice as it is.
  if (options.fullscreen) saved.fullscreen = true;
  if (options.integer_scale) saved.integer_scale = true;
  return saved;
}

WindowSettings within_display(WindowSettings settings, std::optional<common::Rect> usable) {
  const int most_w = usable && usable->w > 0 ? usable->w : kUnknownDisplayWidth;
  const int most_h = usable && usable->h > 0 ? usable->h : kUnknownDisplayHeight;
  // The minimum is applied last and wins on a display smaller than it. A width of 5000 with 1920
  // usable becomes 1920.
  settings.width = std::max(kMinWindowWidth, std::min(settings.width, most_w));
  settings.height = std::max(kMinWindowHeight, std::min(settings.height, most_h));
  return settings;
}

namespace {

std::optional<std::filesystem::path> this_users_settings() {
  return settings_path(std::getenv("XDG_CONFIG_HOME"), home_folder());
}

}  // namespace

WindowSettings load_window_settings() {
  const auto path = this_users_settings();
  if (!path) return {};
  remove_left_behind_saves(*path);
  return load_settings(*path);
}

void save_window_settings(const WindowSettings& settings) {
  const auto path = this_users_settings();
  // Without a path, nothing is saved and nothing is reported.
  if (!path) return;
  std::string error;
  if (!save_settings(*path, settings, error))
    std::cerr << "quellix: the window's settings are not kept: " << error << '\n';
}

}  // namespace quellix::sdl
