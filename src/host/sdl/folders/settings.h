// What the window remembers between runs: its place, its size, fullscreen and integer scaling.
// A small text file of "name=value" lines, rewritten whenever the program ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quellix::sdl {

// The window's size in either place it is given (the settings file, --window) and while it is
// open: no smaller than the game's own picture, and no larger than what no display has (the
// window that opens is no larger than its display: within_display).
inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 240;
inline constexpr int kMaxWindowSize = 16384;

struct WindowSettings {
  std::optional<int> x;  // the window's place on the desktop; none: centred
  std::optional<int> y;
  int width = 960;  // the window's size when it is not fullscreen
  int height = 720;
  bool fullscreen = false;
  bool integer_scale = false;
  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// $XDG_CONFIG_HOME/quellix/window.ini, or ~/.config/quellix/window.ini when that is unset or
// empty (or not an absolute path, which the base directory rules ignore); nullopt when neither
// variable gives a place.
std::optional<std::filesystem::path> settings_path(const char* xdg_config_home, const char* home);

// Lines it does not know and values out of range are passed over: a hand-edited or older file
// gives what it can, and the rest stays as the defaults.
WindowSettings parse_settings(std::string_view text);
std::string format_settings(const WindowSettings& settings);

// A missing or unreadable file gives the defaults.
WindowSettings load_settings(const std::filesystem::path& path);
// Writes the file beside itself, under a hidden temporary name of its own, and renames it into
// place once whole, so that a crash or a full disk leaves the old one.
bool save_settings(const std::filesystem::path& path, const WindowSettings& settings,
                   std::string& error);
// Removes the temporaries of saves that never finished (a kill, a full disk) beside path, but
// none that a running program is writing.
void remove_left_behind_saves(const std::filesystem::path& path);

}  // namespace quellix::sdl
