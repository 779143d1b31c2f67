// A level with a capture, played through the headless host: a wall drawn where no ball comes
// near it closes off the left of the field, and the captured rectangle shows the background.
#include <gtest/gtest.h>

#include "e2e_run.h"

namespace quellix::testing {
namespace {

// From 10:00:00 the two balls of level 1 start right of x = 180 and the nearer one drifts left
// at well under a pixel a frame: a vertical wall at x = 70 is finished long before it arrives.
constexpr const char* kScript = R"(wait 500
mouse 160 100
click left
mouse 68 98
click left
wait 300
shot growing.png
wait 2000
shot captured.png
)";

TEST(EndToEnd, AWallClosesOffTheLeftOfTheFieldAndCapturesIt) {
  E2eRun game;
  const ProgramRun run = game.run(kScript, "10:00:00");
  ASSERT_EQ(run.status, 0) << run.err;
  const Picture shot = game.picture("captured.png");

  // The captured rectangle runs from the border to the new wall, both included, and below the
  // status line it shows the background picture pixel for pixel; only the cursor stands on it.
  auto under_cursor = [](int x, int y) { return x >= 68 && x <= 73 && y >= 98 && y <= 102; };
  for (int y = 17; y < 200; ++y)
    for (int x = 0; x <= 70; ++x)
      if (!under_cursor(x, y)) {
        ASSERT_EQ(shot.at(x, y), game.background(x, y)) << x << "," << y;
      }
  // While the wall grew it was a wall under construction.
  const Picture growing = game.picture("growing.png");
  EXPECT_EQ(growing.at(70, 80), game.colour(37));
  EXPECT_EQ(growing.at(70, 120), game.colour(37));
  EXPECT_EQ(growing.at(70, 20), game.colour(0)) << "not grown this far yet";
  // Right of it the field is still open: black with stars and balls.
  int black = 0;
  for (int y = 20; y < 190; ++y)
    for (int x = 72; x < 319; ++x) black += shot.at(x, y) == game.colour(0);
  EXPECT_GT(black, 247 * 170 * 9 / 10);

  // 70 columns of the 199 rows between the blocking pixels: 70 * 199 / 640 = 21.77 percent,
  // worth 21 * 10 points; the wall itself is worth 199 / 2 with two balls.
  EXPECT_EQ(game.reader().read(shot, 130, 0), "SCORE: 309");
  EXPECT_EQ(game.reader().read(shot, 225, 190), "AREA: 21% of 75%");
  EXPECT_EQ(game.reader().read(shot, 2, 0), "LEVEL: 1");
  EXPECT_EQ(game.reader().read(shot, 2, 8), "LIVES: 2");
}

}  // namespace
}  // namespace quellix::testing
