// The desktop program's command line: what the player asked for, or the status to end with when
// the line was a question (--help, --version) or a mistake.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace quellix::sdl {

struct Options {
  // Play in this folder exactly as it is, instead of the player's own game folder.
  std::optional<std::filesystem::path> dir;
  // Play this recording back instead of a new game.
  std::optional<std::filesystem::path> replay;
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
