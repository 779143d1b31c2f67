#include "options.h"

#include <CLI/CLI.hpp>
#include <ostream>

namespace quellix::sdl {

namespace {

constexpr int kStatusUsage = 2;

#ifndef QUELLIX_VERSION
#define QUELLIX_VERSION "unknown"
#endif

constexpr const char* kControlsAndFiles = R"(Controls:
  left mouse button   in play: start a wall at the cursor;
                      elsewhere: start, continue, choose in the menu
  right mouse button  in play: switch the direction of the next wall
  Esc                 in play: open the menu; elsewhere: back, close, cancel
  Enter               title screen: start; menu: quit on "quit"; name entry: save
  Space               title screen: start; information screen: close
  Alt+Enter, F11      fullscreen on and off

Files:
  $XDG_DATA_HOME/quellix/, by default ~/.local/share/quellix/
      the game folder, where SCORE.DAT keeps the hi-scores
  ../share/quellix/ from the program's folder (data/ beside it in a build)
      the game's pictures and its first SCORE.DAT
)";

// Every option of the desktop program, one line each.
void add_options(CLI::App& app, Options& options) {
  app.add_option("--dir", options.dir, "play in DIR exactly as it is (its pictures and SCORE.DAT)")
      ->type_name("DIR");
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out,
                               std::ostream& err) {
  CommandLine result;
  CLI::App app{"Quellix: build walls, close off the balls, uncover the picture."};
  app.name("quellix");
  app.set_help_flag("-h,--help", "print this help, then end");
  app.set_version_flag("--version", std::string("quellix ") + QUELLIX_VERSION,
                       "print the name and version, then end");
  app.footer(kControlsAndFiles);
  add_options(app, result.options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {
      result.exit_status = app.exit(e, out, err);
    } else {
      err << "quellix: " << e.what() << "\n"
          << "Try 'quellix --help' for the options.\n";
      result.exit_status = kStatusUsage;
    }
  }
  return result;
}

}  // namespace quellix::sdl
