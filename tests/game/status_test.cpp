// The status line, the level clock, and the two ends of a level.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "case_names.h"
#include "font_glyphs.h"
#include "game_state.h"
#include "peli.h"

namespace quellix {
namespace {

using testing::FakeHost;

// A sprite sheet on which every glyph cell is filled with a colour of its own (1 + its index in
// the glyph table), so the glyph drawn at a place can be read back from a picture.
void colour_coded_sheet() {
  std::memset(kuva[0], 255, 64000);
  int colour = 1;
  for (const Glyph& g : kGlyphs) {
    for (int y = g.r1; y <= g.r2; ++y)
      for (int x = g.c1; x <= g.c2; ++x) kuva[0][y * 320 + x] = static_cast<unsigned char>(colour);
    ++colour;
  }
}

unsigned char colour_of(char ch) {
  return static_cast<unsigned char>(find_glyph(ch) - kGlyphs + 1);
}

// How far a text moves the cursor.
int width(const char* s) {
  int x = 0;
  for (; *s; ++s) x += *s == ' ' ? 5 : find_glyph(*s) ? find_glyph(*s)->advance : 0;
  return x;
}

// The glyphs a line of text drawn at (x, y) shows, read back by their colour codes and moved on
// by each glyph's advance; it stops at the first place without a glyph.
std::string read_text(const unsigned char* picture, int x, int y, int count) {
  std::string out;
  for (int k = 0; k < count; ++k) {
    const unsigned char c = picture[(y + 1) * 320 + x + 1];
    const Glyph* g = nullptr;
    for (const Glyph& candidate : kGlyphs)
      if (colour_of(candidate.ch) == c) g = &candidate;
    if (!g) break;
    out += g->ch;
    x += g->advance;
  }
  return out;
}

class StatusLine : public ::testing::Test {
 protected:
  StatusLine() {
    colour_coded_sheet();
    pc::set_time_of_day(12, 0, 30, 0);
    gettime(&t);
    umi = 1;
    use = 59;
    usa = 10;
    palloja = 2;
    life = 2;
    hi_score[9] = 4000000000u;  // nobody reaches the table here
  }
  testing::GameTest game_;
};

TEST_F(StatusLine, ShowsEveryFigureInItsPlace) {
  score = 1234;
  palloja = 4;
  life = 3;
  life2 = 2;
  alue = 74.99;
  tekstit();
  EXPECT_EQ(read_text(pixel, 130, 0, 6), "SCORE:");
  EXPECT_EQ(read_text(pixel, 130 + width("SCORE: "), 0, 9), "1234");
  EXPECT_EQ(read_text(pixel, 2, 0, 6), "LEVEL:");
  EXPECT_EQ(read_text(pixel, 2 + width("LEVEL: "), 0, 9), "3");
  EXPECT_EQ(read_text(pixel, 2, 8, 6), "LIVES:");
  EXPECT_EQ(read_text(pixel, 2 + width("LIVES: "), 8, 9), "3+2");
  // The area is cut, not rounded: 74.99 shows as 74.
  EXPECT_EQ(read_text(pixel, 225 + width("AREA: "), 190, 2), "74");
  EXPECT_EQ(read_text(pixel, 225 + width("AREA: 74"), 190, 1), "%");
  EXPECT_EQ(mxx, 225 + width("AREA: 74% of 75%"));
  EXPECT_EQ(read_text(pixel, 250, 0, 5), "TIME:");
}

TEST_F(StatusLine, NoBonusLivesShowsNoPlus) {
  life = 2;
  life2 = 0;
  tekstit();
  EXPECT_EQ(read_text(pixel, 2 + width("LIVES: "), 8, 9), "2");
}

TEST_F(StatusLine, ClockHasNoLeadingZerosAndReachesTheScreenInOneStrip) {
  umi = 1;
  use = 5;
  usa = 3;
  tekstit();
  // The time of day has not moved on, so the clock shows what it held: 1:5:3.
  EXPECT_EQ(read_text(kuva[2], 284, 0, 5), "1:5:3");
  EXPECT_EQ(read_text(pixel, 284, 0, 5), "1:5:3");
}

TEST_F(StatusLine, TenthsStepWithTheTimerTickAndSecondsWithTheClock) {
  int tenth_steps = 0;
  const int seconds_before = use;
  int previous = usa;
  // One second of frames of about 10 ms.
  for (int frame = 0; frame < 96; ++frame) {
    delay(10);
    tekstit();
    if (usa != previous) ++tenth_steps;
    previous = usa;
  }
  // The hundredths change with the 18.2 Hz tick only, so the digit steps 18 or 19 times.
  EXPECT_GE(tenth_steps, 18);
  EXPECT_LE(tenth_steps, 19);
  EXPECT_EQ(seconds_before - use, 1);
}

TEST_F(StatusLine, SecondsPastZeroWithMinutesLeftWrapTo59) {
  umi = 1;
  use = 0;
  usa = 5;
  t.ti_sec = static_cast<unsigned char>(t.ti_sec + 1);
  tekstit();
  EXPECT_EQ(umi, 0);
  EXPECT_EQ(use, 59);
}

TEST_F(StatusLine, ARunawayClockKeepsFallingAndNeverEndsTheGame) {
  umi = 0;
  use = 0;
  usa = 5;
  t.ti_sec = static_cast<unsigned char>(t.ti_sec + 1);  // the seconds changed, the tenths not
  tekstit();
  EXPECT_EQ(use, -1);
  EXPECT_EQ(read_text(pixel, 284, 0, 6), "0:-1:5");
  for (int frame = 0; frame < 250; ++frame) {
    delay(10);
    tekstit();
  }
  EXPECT_LT(use, -1);
  EXPECT_EQ(valikko, 0);
  EXPECT_EQ(palloja, 2) << "no game over, no new level";
}

// Presses and releases the left button at the given moments (milliseconds from now).
void click_at(FakeHost& host, std::uint64_t down_ms, std::uint64_t up_ms) {
  host.after(down_ms * 1000, [] { FakeHost::mouse(160, 100, 1); });
  host.after(up_ms * 1000, [] { FakeHost::mouse(160, 100, 0); });
}

struct BonusCase {
  int walls;
  std::uint32_t score;
  int bonus_lives;
};

void PrintTo(const BonusCase& c, std::ostream* os) { *os << "walls " << c.walls; }

class LevelBonus : public StatusLine, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(LevelBonus, WorkedExampleWithThreeBalls) {
  palloja = 3;
  alue = 80.5;
  click = static_cast<std::uint8_t>(GetParam().walls);
  score = 0;
  life = 1;
  life2 = 0;
  click_at(game_.host, 50, 100);
  tekstit();
  EXPECT_EQ(score, GetParam().score);
  EXPECT_EQ(life2, GetParam().bonus_lives);
  // The next level: one ball more, lives as many as balls, a fresh clock and wall count.
  EXPECT_EQ(palloja, 4);
  EXPECT_EQ(life, 4);
  EXPECT_EQ(click, 0);
  EXPECT_EQ(valikko, 0);
  EXPECT_EQ(alue, 0.0);
  EXPECT_EQ(umi, 1);
  EXPECT_EQ(use, 59);
  EXPECT_EQ(usa, 10);
}

INSTANTIATE_TEST_SUITE_P(Walls, LevelBonus,
                         ::testing::Values(BonusCase{2, 550 + 1000 + 300, 1},
                                           BonusCase{3, 550 + 1000 + 300, 0},
                                           BonusCase{4, 550 + 300, 0}),
                         testing::CaseName());

TEST_F(StatusLine, LevelCompleteBoxWaitsForAFullPressAndRelease) {
  alue = 75.0;
  // The button is still held from play when the box appears.
  FakeHost::mouse(160, 100, 1);
  H_lue();
  game_.host.after(300000, [] { FakeHost::mouse(160, 100, 0); });
  game_.host.after(600000, [] { FakeHost::mouse(160, 100, 1); });
  game_.host.after(900000, [] { FakeHost::mouse(160, 100, 0); });
  tekstit();
  EXPECT_GE(game_.host.now_us(), 900000u);
  EXPECT_EQ(palloja, 3);
}

TEST_F(StatusLine, ABoxWithoutAReleaseNeverGoesOn) {
  alue = 80.0;
  game_.host.limit_us = 5000000;
  game_.host.after(100000, [] { FakeHost::mouse(160, 100, 1); });
  try {
    tekstit();
    FAIL() << "the box went on without a release";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.status, FakeHost::kRunaway);
  }
  EXPECT_EQ(valikko, 1);
  EXPECT_EQ(palloja, 2);
}

TEST_F(StatusLine, LevelCompleteComesBeforeGameOverInTheSameFrame) {
  alue = 75.0;
  umi = 0;
  use = 0;
  usa = 0;
  score = 100;
  click_at(game_.host, 50, 100);
  tekstit();
  // The fresh clock of the next level keeps the game going.
  EXPECT_EQ(palloja, 3);
  EXPECT_EQ(umi, 1);
  EXPECT_GT(score, 100u);
}

TEST_F(StatusLine, GameOverStartsANewGameAtLevelOne) {
  life = 0;
  palloja = 5;
  score = 777;
  life2 = 0;
  alue = 40.0;
  click = 9;
  click_at(game_.host, 50, 100);
  tekstit();
  EXPECT_EQ(palloja, 2);
  EXPECT_EQ(life, 2);
  EXPECT_EQ(life2, 0);
  EXPECT_EQ(score, 0u);
  EXPECT_EQ(alue, 0.0);
  EXPECT_EQ(valikko, 0);
  EXPECT_EQ(click, 9) << "the wall count carries into the new game";
}

TEST_F(StatusLine, TimeRunningOutWithABonusLiveSpendsItAndKeepsTheGrowingWall) {
  umi = 0;
  use = 0;
  usa = 0;
  life = 2;
  life2 = 1;
  rajaus = 1;
  raja_a = 0;
  raja_x = 100;
  raja_y = 100;
  raja1 = raja2 = 3;
  click_at(game_.host, 200, 300);
  tekstit();
  // The breach spent the bonus life (and the new game then set it to 0); the wall still grows.
  EXPECT_EQ(rajaus, 1);
  EXPECT_EQ(raja1, 3);
  EXPECT_EQ(life, 2);
  EXPECT_EQ(palloja, 2);
}

TEST_F(StatusLine, TimeRunningOutFlashesTheScreen) {
  umi = 0;
  use = 0;
  usa = 0;
  life = 2;
  int white_seen = 0;
  game_.host.after(50000, [&] { white_seen = pc::dac()[0]; });
  click_at(game_.host, 300, 400);
  tekstit();
  EXPECT_EQ(white_seen, 63);
  EXPECT_EQ(pc::dac()[0], 0);
}

struct EntryCase {
  std::uint32_t score;
  bool entry;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << "score " << c.score; }

class GameOverEntry : public StatusLine, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(GameOverEntry, OnlyAScoreAtLeastTheTenthOpensTheNameEntry) {
  hi_score[9] = 500;
  score = GetParam().score;
  life = 0;
  setvect(9, uusi_i9);
  std::memset(kuva[1], 42, 64000);
  std::memset(pixel, 42, 64000);
  // While the entry waits for its first key its black panel stands in the middle of the screen.
  int middle = -1;
  game_.host.after(30000, [&] { middle = pixel[100 * 320 + 200]; });
  // ESC leaves the entry without saving; then the box's click.
  game_.host.after(50000, [] { FakeHost::key_down(1); });
  game_.host.after(60000, [] { FakeHost::key_up(1); });
  click_at(game_.host, 200, 300);
  tekstit();
  EXPECT_EQ(middle, GetParam().entry ? 0 : 42);
  EXPECT_EQ(score, 0u);
}

INSTANTIATE_TEST_SUITE_P(Scores, GameOverEntry,
                         ::testing::Values(EntryCase{499, false}, EntryCase{500, true},
                                           EntryCase{501, true}),
                         testing::CaseName());

}  // namespace
}  // namespace quellix
