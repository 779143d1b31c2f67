// quellix-headless: the game under a virtual clock, played by an input script, for tests and
// for pictures of the screen. The same script and start time give the same run on any machine.
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "data_files.h"
#include "exit_status.h"
#include "game.h"
#include "machine.h"
#include "png_shots.h"
#include "recorded_runs.h"
#include "runner.h"
#include "script_file.h"

namespace {

using quellix::common::kStatusUsage;
constexpr const char* kProgram = "quellix-headless";

}  // namespace

// Parses the command line, turns option texts into typed options, then takes one of two paths.
// With --replay it hands everything to run_replay and returns; otherwise it reads and parses the
// script and runs it, recorded or not. Both paths end the same way: a message, if there is one,
// goes to standard error and the result's status becomes the exit status.
int main(int argc, char** argv) {
  using namespace quellix::headless;

  CLI::App app{
      "Runs Quellix in the current directory under a virtual clock, driven by an input "
      "script (see docs/input-script.md) or by a recording (docs/replay.md)."};
  app.name(kProgram);
  app.footer(R"(Exit status:
  the game's own  it ended by itself (0: quit from the menu; 1: it cannot start or met an error)
  0               the script is over while the game still runs
  2               a bad option, script or recording: nothing ran
  3               this program cut the run short: --limit, a picture or an animation that
                  cannot be written, a --shot-at, --from or --to past the recording's end,
                  --out that cannot be written
  4               the replay went out of step with the game)");
  std::string time_text = "12:00:00.00";
  // The option counts seconds while the host counts microseconds, so the default of 3600000000 us
  // is shown and read as 3600.
  std::uint64_t limit_s = kDefaultLimitUs / 1000000;
  std::string script_path;
  app.add_option("--time", time_text, "time of day at the start, HH:MM:SS[.hh]")
      ->capture_default_str()
      ->check(CLI::Validator(
          [](std::string& text) {
            // For CLI11 an empty string means the text is accepted; a non-empty one is the error
            // it reports.
            return quellix::common::parse_time_of_day(text) ? std::string()
                                                            : "not a time of day HH:MM:SS[.hh]";
          },
          "HH:MM:SS[.hh]"));
  app.add_option("--limit", limit_s, "virtual seconds after which the run is stopped")
      ->capture_default_str()
      ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{366} * 24 * 3600));
  std::string record_path;
  ReplayOptions replay;
  std::string replay_path;
  std::string out_dir;
  auto* script_option = app.add_option("SCRIPT", script_path, "the input script");
  app.add_option("--record", record_path, "record the run into FILE")->type_name("FILE");
  // A recording brings its own start time and input, so CLI11 refuses --replay together with a
  // script, --time or --limit. The options below that call needs(replaying) are refused without
  // it.
  auto* replaying =
      app.add_option("--replay", replay_path, "play the recording FILE back instead of a script")
          ->type_name("FILE")
          ->excludes(script_option, app.get_option("--time"), app.get_option("--limit"));
  app.add_option("--out", out_dir, "with --replay: write the final SCORE.DAT into DIR")
      ->type_name("DIR")
      ->needs(replaying);
  // Each --shot-at takes two values, the time and the file. The time stays text here and is
  // converted after parsing, so that its error can quote what was typed.
  std::vector<std::pair<std::string, std::string>> shots;
  app.add_option("--shot-at", shots,
                 "with --replay: a PNG of the screen at machine time MS (repeatable)")
      ->type_name("MS PNG")
      ->needs(replaying);
  std::string gif_path;
  std::string apng_path;
  std::string from_text;
  std::string to_text;
  int scale = 1;
  auto* gif = app.add_option("--gif", gif_path,
                             "with --replay: the stretch from --from to --to as an animated GIF")
                  ->type_name("FILE")
                  ->needs(replaying);
  auto* apng =
      app.add_option("--apng", apng_path, "with --replay: the same stretch as an animated PNG")
          ->type_name("FILE")
          ->needs(replaying);
  app.add_option("--from", from_text,
                 "with --gif or --apng: where the stretch starts, in seconds of machine time "
                 "(default: the start)")
      ->type_name("S");
  app.add_option("--to", to_text,
                 "with --gif or --apng: where the stretch ends (default: the recording's end)")
      ->type_name("S");
  app.add_option("--scale", scale, "with --gif or --apng: each pixel as N x N (1 to 8)")
      ->type_name("N")
      ->check(CLI::Range(1, 8));
  try {
    app.parse(argc, argv);
    // These three need at least one of --gif and --apng. Calling needs() on both would demand
    // both, so the rule is checked by hand, inside the try block so that it is reported like the
    // parser's own errors.
    for (const char* name : {"--from", "--to", "--scale"})
      if (app.count(name) && !*gif && !*apng) throw CLI::RequiresError(name, "--gif or --apng");
    // SCRIPT cannot be marked as required, because --replay takes its place; having neither is the
    // error.
    if (replay_path.empty() && script_path.empty())
      throw CLI::RequiredError("SCRIPT (or --replay FILE)");
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help or the error. Help gives 0, which is kept; CLI11's various error
    // codes all become the one usage status.
    return app.exit(e) == 0 ? 0 : kStatusUsage;
  }
  // This setting matters only to a replay; the script path below uses record_path directly.
  if (!record_path.empty()) replay.record = record_path;
  for (const auto& [ms, png] : shots) {
    // "9880.903" becomes 9880903 microseconds. One bad time ends the program before anything runs.
    const auto us = parse_shot_time(ms);
    if (!us) {
      std::cerr << kProgram << ": --shot-at " << ms << ": not a number of milliseconds\n";
      return kStatusUsage;
    }
    replay.shots.emplace_back(*us, png);
  }
  // Without a GIF or PNG file to write, replay.animation stays empty and the replay exports no
  // animation. With both, one set of options serves the two files.
  if (!gif_path.empty() || !apng_path.empty()) {
    AnimationOptions animation;
    animation.gif = gif_path;
    animation.apng = apng_path;
    animation.scale = scale;
    // Pairing each option name with a pointer to its text lets one loop parse both. The pointer
    // also tells below which field the number belongs to.
    for (const auto& [name, text] : {std::pair{"--from", &from_text}, {"--to", &to_text}}) {
      // An option left out keeps the default in AnimationOptions; for --to that is an empty
      // optional, meaning the recording's end.
      if (text->empty()) continue;
      const auto us = parse_seconds(*text);
      if (!us) {
        std::cerr << kProgram << ": " << name << " " << *text << ": not a number of seconds\n";
        return kStatusUsage;
      }
      if (text == &to_text)
        animation.to_us = us;
      else
        animation.from_us = *us;
    }
    // Equal times are refused too, since --from 2 --to 2 would leave an empty stretch. Without
    // --to there is nothing to compare yet, as the recording has not been read.
    if (animation.to_us && *animation.to_us <= animation.from_us) {
      std::cerr << kProgram << ": --to " << to_text << " is not after --from "
                << (from_text.empty() ? "0" : from_text) << "\n";
      return kStatusUsage;
    }
    replay.animation = animation;
  }
  // The replay path returns from inside this block, so the code after it deals only with scripts.
  if (!replay_path.empty()) {
    replay.file = replay_path;
    if (!out_dir.empty()) replay.out = out_dir;
    const RunResult result = run_replay(replay, [] { quellix::main(); });
    if (!result.message.empty()) std::cerr << kProgram << ": " << result.message << "\n";
    return result.status;
  }

  const std::optional<std::string> text = read_script_file(script_path);
  if (!text) {
    std::cerr << kProgram << ": cannot read the script " << script_path << "\n";
    return kStatusUsage;
  }
  // The whole script is checked before the game starts, so a typing error costs no run.
  const ParseResult parsed = parse_script(*text);
  if (parsed.error) {
    std::cerr << kProgram << ": " << script_path << ", line " << parsed.error->line << ": "
              << parsed.error->message << "\n";
    return kStatusUsage;
  }

  // A run killed while the game saved its table may have left the save's temporary behind.
  quellix::pc::remove_stale_temporaries(quellix::common::kScoreFile);
  RunOptions options;
  // Any --time given has passed the validator above, so the optional holds a value. The default
  // text must parse as well, because it is dereferenced without a check.
  options.start = *quellix::common::parse_time_of_day(time_text);
  options.keep_shot = write_png_shot;
  // Seconds to microseconds: --limit 90 gives 90000000.
  options.limit_us = limit_s * 1000000;
  const RunResult result =
      record_path.empty()
          ? run(parsed.script, options, [] { quellix::main(); })
          : run_recorded(parsed.script, options, record_path, [] { quellix::main(); });
  if (!result.message.empty()) std::cerr << kProgram << ": " << result.message << "\n";
  return result.status;
}
