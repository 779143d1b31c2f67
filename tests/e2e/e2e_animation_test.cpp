// A stretch of a recorded game as an animation: each frame of the GIF and of the animated PNG,
// at the moment it is on show, is what a shot of the replay at that moment shows, and the whole
// lasts what the stretch lasts. A recording that cannot be replayed leaves no file at all.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "animation_reader.h"
#include "e2e_run.h"

namespace quellix::testing {
namespace {

// Past the title, a wall that closes off the left of the field, and one grown right through the
// balls' way: it is breached, and the breach flashes the field's colour, a palette change.
constexpr const char* kScript = R"(wait 500
mouse 160 100
click left
mouse 68 98
click left
wait 2000
mouse 260 100
click left
wait 2500
mouse 240 60
click right
click left
wait 2500
)";

std::string ms_text(std::uint64_t us) {
  return std::to_string(us / 1000) + "." + std::to_string(1000 + us % 1000).substr(1);
}

struct Moment {
  std::uint64_t at_us;  // from the start of the run
  Picture shown;        // what the animation shows then
  bool own_palette;
  bool whole;  // the frame drew the whole picture
};

class Animations : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(game_.dir() / "script.txt", kScript);
    ASSERT_EQ(game_.run_with({"--time", "10:00:00", "--record", "game.qrec", "script.txt"}).status,
              0);
  }

  // Shots of the replay at each moment, compared with what the animation showed then.
  void expect_shots_equal(const std::vector<Moment>& moments, int scale) {
    std::vector<std::string> args{"--replay", "game.qrec"};
    for (std::size_t i = 0; i < moments.size(); ++i)
      args.insert(args.end(),
                  {"--shot-at", ms_text(moments[i].at_us), "m" + std::to_string(i) + ".png"});
    const ProgramRun shots = game_.run_with(args);
    ASSERT_EQ(shots.status, 0) << shots.err;
    for (std::size_t i = 0; i < moments.size(); ++i) {
      const Picture shot = game_.picture("m" + std::to_string(i) + ".png");
      const Picture& shown = moments[i].shown;
      ASSERT_EQ(shown.width, shot.width * scale);
      ASSERT_EQ(shown.height, shot.height * scale);
      int wrong = 0;
      for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
          wrong += shown.at(x, y) != shot.at(x / scale, y / scale);
      EXPECT_EQ(wrong, 0) << "at " << ms_text(moments[i].at_us) << " ms";
    }
  }

  E2eRun game_;
};

// Keeps every seventh frame, and every frame with a palette of its own, each at the middle of its
// time. A frame starts at the tick nearest the moment its picture came to the screen, so its
// middle lies within that picture's time there, and a shot at it must show the same.
std::function<void(const ShownFrame&)> keep_middles(std::vector<Moment>& into,
                                                    std::uint64_t from_us, std::uint64_t tick_us) {
  return [&into, from_us, tick_us, n = 0, after_own = false](const ShownFrame& frame) mutable {
    if (n++ % 7 == 0 || frame.own_palette || after_own)
      into.push_back({from_us + frame.start_us + tick_us / 2, *frame.shown, frame.own_palette,
                      frame.x == 0 && frame.y == 0 && frame.width == frame.shown->width &&
                          frame.height == frame.shown->height});
    after_own = frame.own_palette;
  };
}

TEST_F(Animations, EachFrameOnShowIsTheShotOfThatMomentAndTheWholeLastsTheStretch) {
  const ProgramRun made =
      game_.run_with({"--replay", "game.qrec", "--gif", "moment.gif", "--apng", "moment.png",
                      "--from", "1.25", "--to", "7.5", "--scale", "2"});
  ASSERT_EQ(made.status, 0) << made.err;
  constexpr std::uint64_t kFrom = 1250000;
  constexpr std::uint64_t kStretch = 7500000 - kFrom;

  std::vector<Moment> gif_moments;
  const AnimationFacts gif =
      read_gif(game_.dir() / "moment.gif", keep_middles(gif_moments, kFrom, 10000));
  ASSERT_EQ(gif.error, "");
  EXPECT_EQ(gif.width, 640);
  EXPECT_EQ(gif.height, 400);
  EXPECT_TRUE(gif.loops);
  // The ticks are counted from the stretch's start, so the whole is the stretch to the nearest
  // hundredth, however many frames there are.
  EXPECT_EQ(gif.length_us, kStretch);
  // Play changes the screen at about every frame the game draws, a hundred a second.
  EXPECT_GT(gif.frames, 400);
  // The breach's flash is a palette of its own, over the whole screen; its end brings the
  // first palette back, again over the whole screen.
  int own = 0;
  for (std::size_t i = 0; i < gif_moments.size(); ++i) {
    if (!gif_moments[i].own_palette) continue;
    ++own;
    EXPECT_TRUE(gif_moments[i].whole);
    ASSERT_LT(i + 1, gif_moments.size());
    EXPECT_FALSE(gif_moments[i + 1].own_palette);
    EXPECT_TRUE(gif_moments[i + 1].whole);
  }
  EXPECT_EQ(own, 1);
  expect_shots_equal(gif_moments, 2);

  std::vector<Moment> png_moments;
  const AnimationFacts apng =
      read_apng(game_.dir() / "moment.png", keep_middles(png_moments, kFrom, 1000));
  ASSERT_EQ(apng.error, "");
  EXPECT_TRUE(apng.loops);
  EXPECT_EQ(apng.length_us, kStretch);
  EXPECT_GT(apng.frames, 400);
  expect_shots_equal(png_moments, 2);
}

TEST_F(Animations, WithoutAStretchTheWholeRecordingIsShown) {
  const ProgramRun made = game_.run_with({"--replay", "game.qrec", "--gif", "all.gif"});
  ASSERT_EQ(made.status, 0) << made.err;
  std::vector<Moment> moments;
  const AnimationFacts gif = read_gif(game_.dir() / "all.gif", keep_middles(moments, 0, 10000));
  ASSERT_EQ(gif.error, "");
  EXPECT_EQ(gif.width, 320);
  // The recording says where it ends when asked for a moment past it.
  const ProgramRun past = game_.run_with({"--replay", "game.qrec", "--shot-at", "900000", "x.png"});
  const auto at = past.err.find("ends at ");
  ASSERT_NE(at, std::string::npos) << past.err;
  const double end_ms = std::stod(past.err.substr(at + 8));
  EXPECT_NEAR(static_cast<double>(gif.length_us) / 1000, end_ms, 5.0);
  expect_shots_equal(moments, 1);
}

// A recording that is refused, or a stretch it never reaches, leaves neither the file nor its
// temporary behind.
TEST_F(Animations, AReplayThatCannotShowTheStretchWritesNoFile) {
  std::string damaged = game_.file("game.qrec");
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
  write_file(game_.dir() / "damaged.qrec", damaged);
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"--replay", "damaged.qrec", "--gif", "x.gif", "--apng", "x.png"}, 2},
      {{"--replay", "game.qrec", "--gif", "x.gif", "--to", "900"}, 3},
      {{"--replay", "game.qrec", "--apng", "x.png", "--from", "900"}, 3},
      {{"--replay", "game.qrec", "--gif", "x.gif", "--apng", "no-such-folder/x.png"}, 3},
      {{"--replay", "game.qrec", "--gif", "x.gif", "--from", "5", "--to", "4"}, 2},
      {{"--replay", "game.qrec", "--gif", "x.gif", "--from", "1,5"}, 2},
      {{"--replay", "game.qrec", "--from", "1"}, 2},
  };
  for (const Case& c : cases) {
    const ProgramRun run = game_.run_with(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[1] << " " << c.args.back() << ": " << run.err;
    EXPECT_FALSE(run.err.empty());
    for (const auto& entry : std::filesystem::directory_iterator(game_.dir())) {
      const std::string name = entry.path().filename().string();
      EXPECT_NE(name.rfind("x.", 0), 0u) << name << " after " << c.args.back();
    }
  }
}

}  // namespace
}  // namespace quellix::testing
