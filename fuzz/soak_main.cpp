// quellix-soak: plays the game through the headless host for a given number of frames, run after
// run, each run with a random start time and random input from its own seed, and checks that
// every run ends cleanly and that the field keeps its border all the while. Each run plays in a
// process of its own, so a crash, a sanitizer report or a leak is pinned to the run that made it;
// a run with a finding can be replayed with quellix-headless from the script it leaves behind.
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "data_files.h"
#include "peli.h"
#include "soak_script.h"
#include "soak_watch.h"

namespace fs = std::filesystem;

namespace {

using quellix::soak::SoakRun;

struct Outcome {
  bool clean = false;
  std::uint64_t frames = 0;
  std::uint64_t checked = 0;
  bool ended = false;   // the game ended by itself, not with its script
  std::string trouble;  // why the run was not clean
};

std::string time_text(const quellix::common::TimeOfDay& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", t.hour, t.minute, t.second, t.hundredth);
  return text;
}

// In the child: plays one run in the current folder and tells the parent how it went.
[[noreturn]] void play(const SoakRun& run, int report_fd) {
  using namespace quellix;
  std::ostringstream report;
  const headless::ParseResult parsed = headless::parse_script(run.script);
  if (parsed.error) {
    report << "0 0 0 0\nthe script does not parse, line " << parsed.error->line << ": "
           << parsed.error->message << "\n";
  } else {
    headless::RunOptions options;
    options.start = run.start;
    soak::WatchHost host(parsed.script, options);
    bool ended = false;
    const headless::RunResult result = headless::run(host, [&ended] {
      quellix::main();
      ended = true;
    });
    std::string trouble = host.finding();
    if (trouble.empty() && ended) trouble = soak::end_fault();
    if (trouble.empty() && !result.message.empty()) trouble = result.message;
    if (trouble.empty() && result.status != 0)
      trouble = "the game ended with status " + std::to_string(result.status);
    report << (trouble.empty() ? 1 : 0) << " " << host.frames() << " " << host.checked() << " "
           << (ended ? 1 : 0) << "\n"
           << trouble << "\n";
  }
  const std::string text = report.str();
  if (::write(report_fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    std::_Exit(2);
  ::close(report_fd);
  // A normal exit, so that the leak check runs on this run's memory.
  std::exit(0);
}

Outcome run_in_child(const SoakRun& run) {
  Outcome outcome;
  int fds[2];
  if (::pipe(fds) != 0) {
    outcome.trouble = "no pipe";
    return outcome;
  }
  std::cout.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    // The game's own console lines, every run, would drown what matters; reports of the
    // sanitizers go to the error stream, which stays.
    if (std::FILE* quiet = std::freopen("/dev/null", "w", stdout); !quiet) std::_Exit(2);
    play(run, fds[1]);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);

  std::istringstream in(text);
  int clean = 0;
  int ended = 0;
  in >> clean >> outcome.frames >> outcome.checked >> ended;
  outcome.ended = ended == 1;
  in.ignore(1);
  std::getline(in, outcome.trouble);
  if (!in) outcome.trouble = "the run died before it could report";
  if (WIFSIGNALED(status)) {
    outcome.trouble = "the run was killed by signal " + std::to_string(WTERMSIG(status));
  } else if (WEXITSTATUS(status) != 0) {
    outcome.trouble = "the run's process exited with status " +
                      std::to_string(WEXITSTATUS(status)) + " (a sanitizer's report is above)";
  }
  outcome.clean = clean == 1 && outcome.trouble.empty();
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Plays Quellix through the headless host with random input until the given number of "
      "frames has passed, and checks every run."};
  std::uint64_t frames = 20000;
  std::uint64_t seed = 1;
  std::uint64_t first = 0;
  int max_seconds = 240;
  std::string data_dir = QUELLIX_DATA_DIR;
  bool show = false;
  app.add_option("--frames", frames, "frames to play in all")->capture_default_str();
  app.add_option("--seed", seed, "seed of the whole soak")->capture_default_str();
  app.add_option("--first", first, "number of the first run (to go on where a soak stopped)")
      ->capture_default_str();
  app.add_option("--max-seconds", max_seconds, "longest run, in virtual seconds")
      ->capture_default_str()
      ->check(CLI::Range(1, 24 * 3600));
  app.add_option("--data", data_dir, "folder of the game's data files")->capture_default_str();
  app.add_flag("--show", show, "print the start time and script of run --first, and stop");
  CLI11_PARSE(app, argc, argv);

  // Every run's own seed comes from the soak's seed and the run's number alone.
  auto make = [&](std::uint64_t n) {
    return quellix::soak::make_run(quellix::soak::Random(seed ^ (n * 0xD1B54A32D192ED03ULL)).next(),
                                   max_seconds);
  };
  if (show) {
    const SoakRun run = make(first);
    std::cout << "# quellix-headless --time " << time_text(run.start) << "\n" << run.script;
    return 0;
  }

  const fs::path home = fs::current_path();
  const fs::path folder =
      fs::temp_directory_path() / ("quellix-soak-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const char* name : quellix::common::kPictureFiles)
    fs::copy_file(fs::path(data_dir) / name, folder / name, fs::copy_options::overwrite_existing,
                  ec);
  if (ec) {
    std::cerr << "quellix-soak: cannot set up " << folder << ": " << ec.message() << "\n";
    return 2;
  }
  fs::current_path(folder);

  std::uint64_t played = 0, checked = 0, runs = 0, ended = 0;
  int result = 0;
  for (std::uint64_t n = first; played < frames; ++n, ++runs) {
    // Every run starts from the same hi-score table, so it can be replayed on its own.
    fs::copy_file(fs::path(data_dir) / quellix::common::kScoreFile,
                  folder / quellix::common::kScoreFile, fs::copy_options::overwrite_existing, ec);
    const SoakRun run = make(n);
    const Outcome outcome = run_in_child(run);
    played += outcome.frames;
    checked += outcome.checked;
    ended += outcome.ended ? 1 : 0;
    if (!outcome.clean) {
      const fs::path kept =
          home / ("soak-finding-" + std::to_string(seed) + "-" + std::to_string(n) + ".txt");
      std::ofstream(kept) << run.script;
      std::cout << "quellix-soak: run " << n << " (seed " << seed << "): " << outcome.trouble
                << "\n  replay: quellix-headless --time " << time_text(run.start) << " "
                << kept.string() << "\n";
      result = 1;
      break;
    }
  }
  fs::current_path(home);
  fs::remove_all(folder, ec);
  std::cout << "quellix-soak: seed " << seed << ", runs " << first << " to " << first + runs - 1
            << ": " << played << " frames, the field checked in " << checked << ", " << ended
            << " runs ended by the game itself, " << (result == 0 ? "no finding" : "a finding")
            << "\n";
  return result;
}
