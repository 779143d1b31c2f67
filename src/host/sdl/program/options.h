// The desktop program's command line: what the player asked for, or the status to end with when
// the line was a question (--help, --version) or a mistake.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace quellix::sdl {

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// "1280x960": at least 320 x 240, the smallest window the program allows; nullopt otherwise.
std::optional<WindowSize> parse_window_size(std::string_view text);

struct Options {
  // Play in this folder exactly as it is, instead of the player's own game folder.
  std::optional<std::filesystem::path> dir;
  // Fullscreen from the start; a window of this size; whole multiples of the pixels only. What
  // is not asked for comes from the window's settings of the last run.
  bool fullscreen = false;
  std::optional<WindowSize> window;
  bool integer_scale = false;
  // Play this recording back instead of a new game.
  std::optional<std::filesystem::path> replay;
  // Send this recording to a world table server instead of playing (no window): under this
  // name, to this server.
  std::optional<std::filesystem::path> submit;
  std::string name;
  std::string server;
};

struct CommandLine {
  Options options;
  // Set when the program should end at once with this status: the help or the version was
  // printed (0) or the line was wrong and the reason printed (2).
  std::optional<int> exit_status;
};

// Reads the arguments; the help and the version go to out, mistakes to err.
CommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out,
                               std::ostream& err);

}  // namespace quellix::sdl
