/*
 * Defines the desktop program's options, the help text below them, and the step that turns a parse
 * into a CommandLine. CLI11 writes most values straight into Options, while the window size goes
 * through parse_window_size in a callback that runs during the parse. A rejected size and a broken
 * rule between options both arrive as exceptions at the one catch in parse_command_line, which
 * turns them into an exit status. The caller has to look at that status before it uses the
 * options.
 */
#include "options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>
#include <string>

#include "exit_status.h"
#include "settings.h"

namespace quellix::sdl {

namespace {

using common::kStatusUsage;

#ifndef QUELLIX_VERSION
// Takes effect when the build defines no version. A build's own value must be a string literal, as
// it is appended to a std::string below.
#define QUELLIX_VERSION "unknown"
#endif

// Plain text printed as it stands. Nothing ties its keys, paths, counts and statuses to the code
// that implements them, so a change there needs one here as well.
constexpr const char* kControlsAndFiles = R"(Controls:
  left mouse button   in play: start a wall at the cursor;
                      elsewhere: start, continue, choose in the menu
  right mouse button  in play: switch the direction of the next wall
  Esc                 in play: open the menu; elsewhere: back, close, cancel
  Enter               title screen: start; menu: quit on "quit"; name entry: save
  Space               title screen: start; information screen: close
  Alt+Enter, F11      fullscreen on and off
  F9                  integer scaling on and off
  F12                 a screenshot into screenshots/ in the game folder
  Pause               pause; Pause or a click goes on

Watching a replay (--replay):
  Space, Pause        pause and go on
  Left, Right         5 s back or on; with Shift 30 s
  +, -                faster or slower: 1/4x 1/2x 1x 2x 4x 8x and as fast as it goes
  .                   paused: one frame on
  Home, End           the start, the end
  I                   the replayed buttons and clicks shown or not
  at the end          R or Home again, Left back, any other key or a click closes

Game controller (any SDL knows; plugged in or out at any time):
  left stick          the cursor, faster the further it goes; a trigger held: slowly
  d-pad               the cursor one game pixel a press, repeating when held
  A                   the left mouse button
  X, B                the right mouse button
  Start               Esc
  Back (Select)       Pause; a pad pulled out in play pauses too
  name entry          a keyboard on the screen: d-pad or stick to a key, A types it,
                      B is Backspace, Start is Enter

Files:
  $XDG_DATA_HOME/quellix/, by default ~/.local/share/quellix/
      the game folder, where SCORE.DAT keeps the hi-scores
  $XDG_DATA_HOME/quellix/recordings/
      the last 20 games, for --replay
  $XDG_DATA_HOME/quellix/recordings/hiscores/
      the game of each entry in the hi-score table, as long as it is there
      (01_12345_NAME.qrec: place, score, name); --list-recordings lists them
  ../share/quellix/ from the program's folder (data/ beside it in a build)
      the game's pictures and its first SCORE.DAT
  $XDG_CONFIG_HOME/quellix/window.ini, by default ~/.config/quellix/window.ini
      the window's size, place, fullscreen and integer scaling

Exit status:
  0 the player quit; 1 the game cannot start or ends on an error; 2 a mistake on the
  command line or a recording that cannot be replayed; 3 a replay that cannot be run;
  4 a replay out of step with the game
)";

// Every option of the desktop program, one line each.
void add_options(CLI::App& app, Options& options) {
  app.add_option("--dir", options.dir, "play in DIR exactly as it is (its pictures and SCORE.DAT)")
      ->type_name("DIR");
  app.add_flag("--fullscreen", options.fullscreen, "start fullscreen (F11 or Alt+Enter switches)");
  // A callback rather than a bound field, because the text needs its own parser. It holds options
  // by reference, so the Options object must live until the parse is over.
  app.add_option_function<std::string>(
         "--window",
         [&options](const std::string& text) {
           // For "300x200" this is nullopt, and the throw ends the parse with a message that
           // quotes the text and names the minimum. ValidationError is a ParseError, so it is
           // reported like other mistakes on the line.
           options.window = parse_window_size(text);
           if (!options.window)
             throw CLI::ValidationError("--window", "'" + text +
                                                        "' is not WIDTHxHEIGHT, at least " +
                                                        std::to_string(kMinWindowWidth) + "x" +
                                                        std::to_string(kMinWindowHeight));
         },
         "start in a window of this size, e.g. 1280x960; no larger than the screen shows")
      ->type_name("WIDTHxHEIGHT");
  app.add_flag("--integer-scale", options.integer_scale,
               "show every game pixel the same size, the largest whole multiple that fits (F9 "
               "switches)");
  app.add_option("--replay", options.replay,
                 "watch the recorded game FILE again, with its own keys (below)")
      ->type_name("FILE");
  app.add_flag("--list-recordings", options.list_recordings,
               "list the recordings kept and the hi-score entries whose games can be watched");
  // The three pointers are kept only to state the rules between these options below.
  auto* submit = app.add_option("--submit", options.submit,
                                "send the recorded game FILE to a world table, which replays "
                                "it and prints the rank and the verified score; no window")
                     ->type_name("FILE");
  auto* name = app.add_option("--name", options.name,
                              "with --submit: the name in the table, 1 to 14 letters, digits "
                              "and spaces")
                   ->type_name("NAME");
  auto* server = app.add_option("--server", options.server,
                                "with --submit: the table's server, http://HOST:PORT")
                     ->type_name("URL");
  // --replay is looked up by name here, so it must have been added already. The exclusion holds
  // whichever of the two options comes first on the line.
  submit->needs(name)->needs(server)->excludes("--replay");
  // With the rule above, the three options come together or not at all: --name or --server without
  // --submit is a mistake too.
  name->needs(submit);
  server->needs(submit);
}

}  // namespace

// Splits at the first x of either case and wants a whole number on both sides: "1280x960" gives
// 1280 and 960, while "1280x960x2" leaves "960x2" for the height and is refused.
std::optional<WindowSize> parse_window_size(std::string_view text) {
  const auto x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  // from_chars skips no spaces, takes no plus sign and reports a number too large for int through
  // ec. It does accept a minus sign; such a value then fails the minimum below.
  auto number = [](std::string_view digits) -> std::optional<int> {
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // ptr short of end means something follows the digits, as in "960px".
    if (digits.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
  };
  const auto w = number(text.substr(0, x));
  // x is a valid index, so x + 1 is at most the length and substr cannot throw; "1280x" just gives
  // an empty height, which number refuses.
  const auto h = number(text.substr(x + 1));
  // Beyond any display there is: nonsense, refused. A size within it that the display cannot
  // show is cut to the display when the window opens (within_display).
  if (!w || !h || *w < kMinWindowWidth || *h < kMinWindowHeight || *w > kMaxWindowSize ||
      *h > kMaxWindowSize)
    return std::nullopt;
  return WindowSize{*w, *h};
}

CommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out,
                               std::ostream& err) {
  // Must outlive app, whose options and callback write into it by reference.
  CommandLine result;
  CLI::App app{"Quellix: build walls, close off the balls, uncover the picture."};
  app.name("quellix");
  app.set_help_flag("-h,--help", "print this help, then end");
  app.set_version_flag("--version", std::string("quellix ") + QUELLIX_VERSION,
                       "print the name and version, then end");
  // Printed after the option list by --help; a mistake gets just the two short lines below.
  app.footer(kControlsAndFiles);
  add_options(app, result.options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version leave the parse by an exception as well, told apart by exit code 0.
    // app.exit prints the text to out and returns that 0.
    if (e.get_exit_code() == 0) {
      result.exit_status = app.exit(e, out, err);
    } else {
      err << "quellix: " << e.what() << "\n"
          << "Try 'quellix --help' for the options.\n";
      // CLI11 has a different code for each kind of error; they are all folded into this one
      // status, the 2 of the help text.
      result.exit_status = kStatusUsage;
    }
  }
  // After a mistake the options may be partly filled. Without one, exit_status is still empty and
  // the program goes on.
  return result;
}

}  // namespace quellix::sdl
