// The name entry told from the screen: on the entry, and on no screen before or after it.
#include "name_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "machine.h"
#include "run_headless.h"
#include "screen_picture.h"

namespace quellix::common {
namespace {

namespace fs = std::filesystem;
using quellix::testing::TempDir;

const fs::path kHeadless = QUELLIX_HEADLESS;
const fs::path kDataDir = QUELLIX_DATA_DIR;

// A game through its menu, its hi-score screen and its information screen to the end of the
// level clock, the name entry, and the table after it.
constexpr const char* kScript = R"(wait 500
shot title.png
mouse 160 100
click left
mouse 68 98
click left
wait 1000
shot play.png
tap esc
wait 500
shot menu.png
mouse 60 67
click left
wait 700
shot scores.png
tap esc
wait 500
mouse 60 85
click left
wait 700
shot information.png
tap esc
wait 500
tap esc
wait 125000
shot entry.png
type ace
shot typed.png
tap enter
wait 300
shot over.png
)";

bool entry_in(const quellix::testing::Picture& p) {
  return headline_hash([&](int x, int y) { return p.at(x, y) != 0; }) == kNameEntryHeadline;
}

TEST(NameEntry, OnlyTheEntryOfANewHiScoreShowsItsHeadline) {
  const TempDir dir;
  quellix::testing::copy_game_data(kDataDir, dir.path());
  quellix::testing::write_file(dir / "SCORE.DAT",
                               "ONLY LOSERS CHEAT!;\r\nP1;1000;\r\nP2;900;\r\nP3;800;\r\nP4;700;"
                               "\r\nP5;600;\r\nP6;500;\r\nP7;400;\r\nP8;300;\r\nP9;200;\r\nP10;"
                               "100;@");
  quellix::testing::write_file(dir / "game.txt", kScript);
  const auto run =
      quellix::testing::run_program(kHeadless, {"--time", "10:00:00", "game.txt"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* shot : {"title.png", "play.png", "menu.png", "scores.png", "information.png",
                           "entry.png", "typed.png", "over.png"}) {
    SCOPED_TRACE(shot);
    const auto picture = quellix::testing::read_png(dir / shot);
    ASSERT_TRUE(picture);
    const std::string name = shot;
    EXPECT_EQ(entry_in(*picture), name == "entry.png" || name == "typed.png");
  }
}

TEST(NameEntry, TheTextScreenIsNoEntry) {
  pc::reset_machine();
  EXPECT_FALSE(shows_name_entry());
}

}  // namespace
}  // namespace quellix::common
