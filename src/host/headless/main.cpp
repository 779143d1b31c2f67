// quellix-headless: the game under a virtual clock, played by an input script, for tests and
// for pictures of the screen. The same script and start time give the same run on any machine.
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>

#include "peli.h"
#include "runner.h"
#include "script_file.h"

namespace {

constexpr int kStatusUsage = 2;
constexpr const char* kProgram = "quellix-headless";

}  // namespace

int main(int argc, char** argv) {
  using namespace quellix::headless;

  CLI::App app{
      "Runs Quellix in the current directory under a virtual clock, driven by an input "
      "script (see docs/input-script.md)."};
  app.name(kProgram);
  std::string time_text = "12:00:00.00";
  std::uint64_t limit_s = kDefaultLimitUs / 1000000;
  std::string script_path;
  app.add_option("--time", time_text, "time of day at the start, HH:MM:SS[.hh]")
      ->capture_default_str()
      ->check(CLI::Validator(
          [](std::string& text) {
            return parse_time_of_day(text) ? std::string() : "not a time of day HH:MM:SS[.hh]";
          },
          "HH:MM:SS[.hh]"));
  app.add_option("--limit", limit_s, "virtual seconds after which the run is stopped")
      ->capture_default_str()
      ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{366} * 24 * 3600));
  app.add_option("SCRIPT", script_path, "the input script")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : kStatusUsage;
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

  RunOptions options;
  options.start = *parse_time_of_day(time_text);
  options.limit_us = limit_s * 1000000;
  const RunResult result = run(parsed.script, options, [] { quellix::main(); });
  if (!result.message.empty()) std::cerr << kProgram << ": " << result.message << "\n";
  return result.status;
}
