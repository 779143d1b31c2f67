/*
 * Runs the game with a recorder around its host, or with a player as its host, and turns what
 * happened into one status and message. A replay first reads and checks the recording, makes the
 * output paths absolute and sets up a scratch folder. While it runs, a hook on the player takes
 * pictures and animation frames as the clock passes their times. Afterwards the outcomes are
 * examined in a fixed order, and only then are the new recording and the scores written out.
 */
#include "recorded_runs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fresh_machine.h"
#include "header.h"
#include "player.h"
#include "png_writer.h"
#include "recorder.h"
#include "scratch_folder.h"

namespace quellix::headless {

namespace fs = std::filesystem;

namespace {

// Ends a run from inside a host call, with the reason kept for the caller.
struct Stop {
  // ProgramEnd carries just a status, so the reason waits here until run_replay reads it after the
  // run.
  std::string message;
  [[noreturn]] void operator()(std::string why) {
    message = std::move(why);
    throw pc::ProgramEnd{kStatusStopped};
  }
};

// Closes the recording however the run went: finish() is the left operand, so it is called even
// when result already has a message. That earlier message and its status are kept, and a recorder
// error is reported only when there was none.
RunResult finish_recording(RunResult result, replay::Recorder& recorder, const fs::path& file) {
  if (!recorder.finish() && result.message.empty()) {
    result.message = file.string() + ": " + recorder.error();
    result.status = kStatusStopped;
  }
  return result;
}

bool write_bytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Flushing before the test makes a failure to write buffered bytes show in the stream's state.
  return static_cast<bool>(out.flush());
}

// The reverse of parse_shot_time, for messages: 9880903 gives "9880.903", 1500 gives "1.5" and
// 2000 gives "2".
std::string ms_text(std::uint64_t us) {
  std::string text = std::to_string(us / 1000);
  if (us % 1000 != 0) {
    char fraction[8];
    // Padding to three digits keeps the place value, so 5 us becomes ".005". The fraction is not
    // zero here, so the trimming loop stops at a digit before it can reach the point.
    std::snprintf(fraction, sizeof fraction, ".%03u", static_cast<unsigned>(us % 1000));
    text += fraction;
    while (text.back() == '0') text.pop_back();
  }
  return text;
}

}  // namespace

std::optional<std::uint64_t> parse_shot_time(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  // Without a point, point + 1 would wrap round to 0 and take the whole text as the fraction,
  // hence the separate case.
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  auto digits = [](std::string_view d) {
    return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // Twelve digits at most keep the result near 1e15, so the arithmetic below cannot overflow. ".5"
  // and "5." are both refused: a point needs digits on each side.
  if (whole.empty() || whole.size() > 12 || !digits(whole) || !digits(fraction) ||
      fraction.size() > 3 || (point != std::string_view::npos && fraction.empty()))
    return std::nullopt;
  std::uint64_t us = 0;
  for (char c : whole) us = us * 10 + static_cast<std::uint64_t>(c - '0');
  us *= 1000;
  // The first decimal is worth 100 us, the next 10, then 1: "1.5" gives 1000 + 5 * 100 = 1500.
  std::uint64_t scale = 100;
  for (char c : fraction) {
    us += static_cast<std::uint64_t>(c - '0') * scale;
    scale /= 10;
  }
  return us;
}

RunResult run_recorded(const Script& script, const RunOptions& options, const fs::path& file,
                       const std::function<void()>& program) {
  ScriptHost host(script, options);
  replay::Recorder recorder(host, file, replay::describe_start(".", options.start));
  // A recorder that could not start ends the matter here, before the program runs.
  if (!recorder.error().empty()) return {kStatusStopped, file.string() + ": " + recorder.error()};
  return finish_recording(run(host, recorder, program), recorder, file);
}

RunResult run_replay(const ReplayOptions& options, const std::function<void()>& program) {
  const std::string name = options.file.string();
  const replay::RecordingRead read = replay::read_recording(options.file);
  if (!read.recording) return {kStatusRefused, name + ": " + read.error};
  const replay::Recording& recording = *read.recording;
  // Refusals come before the scratch folder and the player exist, so a refused recording leaves
  // nothing to undo.
  if (const std::string differs = replay::check_pictures(recording.header, "."); !differs.empty())
    return {kStatusRefused, name + ": " + differs};

  // The replay works in a folder of its own; the names it was given mean the folder it was
  // started in.
  auto shots = options.shots;
  for (auto& shot : shots) shot.second = fs::absolute(shot.second).string();
  // The hook walks the shots with a single index, so they must be in order of time. The stable
  // sort keeps shots of the same time in the order they were given.
  std::stable_sort(shots.begin(), shots.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::optional<fs::path> out =
      options.out ? std::optional(fs::absolute(*options.out)) : std::nullopt;
  const std::optional<fs::path> record =
      options.record ? std::optional(fs::absolute(*options.record)) : std::nullopt;
  std::optional<AnimationOptions> animating = options.animation;
  if (animating) {
    if (!animating->gif.empty()) animating->gif = fs::absolute(animating->gif).string();
    if (!animating->apng.empty()) animating->apng = fs::absolute(animating->apng).string();
  }

  // An optional, so that it can be built inside the try block and still live until its scores are
  // read at the end.
  std::optional<replay::ScratchFolder> scratch;
  try {
    scratch.emplace(fs::current_path(), recording.header);
  } catch (const fs::filesystem_error& e) {
    return {kStatusStopped, name + ": no folder to replay it in: " + e.what()};
  }

  // Counts the shots taken so far. If it is below the number of shots after the run, the recording
  // ended before the rest came due.
  std::size_t next_shot = 0;
  Stop stop;
  replay::Player player(recording, nullptr);
  std::optional<AnimationExport> animation;
  if (animating) animation.emplace(*animating);
  // Without shots or animations there is nothing to do at each call: no hook, so the replay pays
  // nothing there.
  if (!shots.empty() || animation)
    player.on_call([&](std::uint64_t clock_after, replay::Event) {
      if (animation && !animation->at_call(clock_after)) stop(animation->error());
      // One call can move the clock past several shots. With shots at 1000 and 1500 and a clock
      // going from 900 to 2000, both are taken now and show the same picture.
      while (next_shot < shots.size() && shots[next_shot].first <= clock_after) {
        const auto& file = shots[next_shot++].second;
        pc::Frame frame;
        pc::render(frame);
        std::string error;
        if (!png::write_rgb(file, frame.width, frame.height, frame.rgb, 1, &error))
          stop("cannot write " + file + ": " + error);
      }
    });

  std::optional<replay::Recorder> recorder;
  if (record) {
    // The recorder wraps the player and takes the place of host, so the new recording holds what
    // the replay gives the program. Its start is described from the original header, not from the
    // present time.
    recorder.emplace(player, *record,
                     replay::describe_start(scratch->path(), recording.header.start,
                                            recording.header.call_clock_us));
    if (!recorder->error().empty())
      return {kStatusStopped, record->string() + ": " + recorder->error()};
  }
  RunResult result;
  // The cast gives both branches of the conditional a common type, the host interface.
  result.status = common::run_on_fresh_machine(
      recorder ? static_cast<pc::Host&>(*recorder) : player, recording.header.start, program);
  // From here the first problem found wins. A Stop comes first and already has its status from
  // ProgramEnd; then a lost replay, a shot never reached and an animation that cannot be finished.
  // A cut-off recording adds only a message and leaves the status alone.
  result.message = stop.message;
  if (result.message.empty()) {
    if (std::string lost = player.out_of_step(); !lost.empty()) {
      result.message = name + ": the replay went out of step: " + lost;
      result.status = replay::kStatusOutOfStep;
    } else if (next_shot < shots.size()) {
      result.message = "--shot-at " + ms_text(shots[next_shot].first) + ": the recording ends at " +
                       ms_text(recording.end_us) + " ms";
      result.status = kStatusStopped;
    } else if (animation && !animation->finish(recording.end_us)) {
      result.message = animation->error();
      result.status = kStatusStopped;
    } else if (recording.cut_off) {
      // Played to where it stops: worth watching, but it is not the whole run.
      result.message = name + ": " + replay::cut_off_note(recording);
    }
  }
  if (recorder) result = finish_recording(result, *recorder, *record);
  if (out) {
    const auto scores = scratch->scores();
    // The error code keeps a failure to create the folder from throwing; it shows as a failed
    // write below when there are scores to save.
    std::error_code ec;
    fs::create_directories(*out, ec);
    // The scores are written even after a run that went wrong, but a failed write is reported only
    // when no earlier message stands.
    if (scores && !write_bytes(*out / common::kScoreFile, *scores) && result.message.empty()) {
      result.message = "cannot write " + (*out / common::kScoreFile).string();
      result.status = kStatusStopped;
    }
  }
  return result;
}

}  // namespace quellix::headless
