/*
 * Turns argc and argv into a CommandLine with the CLI11 library. Each option is bound to a field
 * of the result, so the parse fills the fields directly, and what the library throws becomes an
 * exit status. Nothing here ends the process; that is left to the caller.
 */
#include "options.h"

#include <CLI/CLI.hpp>
#include <ostream>

namespace quellix::sdl {

namespace {

constexpr int kStatusUsage = 2;

#ifndef QUELLIX_VERSION
#define QUELLIX_VERSION "unknown"
#endif

// Every option of the desktop program, one line each.
void add_options(CLI::App& app, Options& options) {
  app.add_option("--dir", options.dir, "play in DIR exactly as it is (its pictures and SCORE.DAT)")
      ->type_name("DIR");
  app.add_option("--replay", options.replay, "watch the recorded game FILE again")
      ->type_name("FILE");
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out,
                               std::ostream& err) {
  // Declared before app, whose options keep references into it.
  CommandLine result;
  CLI::App app{"Quellix: build walls, close off the balls, uncover the picture."};
  app.name("quellix");
  app.set_help_flag("-h,--help", "print this help, then end");
  app.set_version_flag("--version", std::string("quellix ") + QUELLIX_VERSION,
                       "print the name and version, then end");
  add_options(app, result.options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 throws for --help and --version too, with exit code 0; app.exit then prints their text
    // to out.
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
