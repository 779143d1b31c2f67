// quellix-headless: the game under a virtual clock, played by an input script, for tests and
// for pictures of the screen. The same script and start time give the same run on any machine.
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>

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
  3               this program cut the run short: --limit, a picture that cannot be written,
                  a --shot-at past the recording's end, --out that cannot be written
  4               the replay went out of step with the game)");
  std::string time_text = "12:00:00.00";
  std::uint64_t limit_s = kDefaultLimitUs / 1000000;
  std::string script_path;
  app.add_option("--time", time_text, "time of day at the start, HH:MM:SS[.hh]")
      ->capture_default_str()
      ->check(CLI::Validator(
          [](std::string& text) {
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
  auto* replaying =
      app.add_option("--replay", replay_path, "play the recording FILE back instead of a script")
          ->type_name("FILE")
          ->excludes(script_option, app.get_option("--time"), app.get_option("--limit"));
  app.add_option("--out", out_dir, "with --replay: write the final SCORE.DAT into DIR")
      ->type_name("DIR")
      ->needs(replaying);
  std::vector<std::pair<std::string, std::string>> shots;
  app.add_option("--shot-at", shots,
                 "with --replay: a PNG of the screen at machine time MS (repeatable)")
      ->type_name("MS PNG")
      ->needs(replaying);
  try {
    app.parse(argc, argv);
    if (replay_path.empty() && script_path.empty())
      throw CLI::RequiredError("SCRIPT (or --replay FILE)");
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : kStatusUsage;
  }
  if (!record_path.empty()) replay.record = record_path;
  for (const auto& [ms, png] : shots) {
    const auto us = parse_shot_time(ms);
    if (!us) {
      std::cerr << kProgram << ": --shot-at " << ms << ": not a number of milliseconds\n";
      return kStatusUsage;
    }
    replay.shots.emplace_back(*us, png);
  }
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
  options.start = *quellix::common::parse_time_of_day(time_text);
  options.keep_shot = write_png_shot;
  options.limit_us = limit_s * 1000000;
  const RunResult result =
      record_path.empty()
          ? run(parsed.script, options, [] { quellix::main(); })
          : run_recorded(parsed.script, options, record_path, [] { quellix::main(); });
  if (!result.message.empty()) std::cerr << kProgram << ": " << result.message << "\n";
  return result.status;
}
