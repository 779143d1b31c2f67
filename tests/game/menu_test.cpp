// The ESC menu and its two screens.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>

#include "case_names.h"
#include "game_state.h"
#include "peli.h"

namespace quellix {
namespace {

using testing::FakeHost;

// Scan codes as the key table indexes them; a press is delivered with the plain code.
constexpr std::uint8_t kEsc = 1, kEnter = 28, kSpace = 57;
// Four values that differ from each other, so that one sampled pixel tells which picture is on
// top: an unlit item, a lit one, the game's field or the background of a screen.
constexpr unsigned char kNormal = 60, kLit = 61, kPlayfield = 33, kBackground = 77;

// Middle of each item's picture on the screen, and a mouse position over it.
constexpr int kItemY[6] = {0, 36, 52, 68, 84, 100};

// Runs menu() against a timetable. menu() returns only once the menu is left, so each test
// schedules its input and its samples first, calls menu() last, and then checks what the samples
// caught. A test without an event that leaves the menu would not get its checks done in the normal
// way.
class Menu : public ::testing::Test {
 protected:
  Menu() {
    std::memset(kuva[0], 255, 64000);
    // Rows 121 to 199 of the sheet carry the item pictures: unlit in columns 0 to 89, lit in
    // columns 90 to 179. The rest stays 255, the transparent colour.
    for (int y = 121; y < 200; ++y) {
      std::memset(kuva[0] + y * 320, kNormal, 90);
      std::memset(kuva[0] + y * 320 + 90, kLit, 90);
    }
    std::memset(kuva[1], kPlayfield, 64000);
    std::memset(kuva[3], kBackground, 64000);
    std::memset(pixel, kPlayfield, 64000);
    // The game's routine has to be in place before ESC goes down, or the press would land in the
    // system's buffer and not in the key table.
    setvect(9, uusi_i9);
    // The menu is opened by ESC, which is still down when it starts.
    FakeHost::key_down(kEsc);
    // A position over none of the items, polled at once so that the mouse globals agree with it
    // before the menu starts.
    FakeHost::mouse(200, 150);
    H_lue();
    at(20, [] { FakeHost::key_up(kEsc); });
  }

  // Times are given in milliseconds and the host counts microseconds, so 40 becomes 40000.
  void at(std::uint64_t ms, std::function<void()> action) {
    game_.host.at(ms * 1000, std::move(action));
  }
  // The key stays down for 10 ms, so the next event for it should come later than that. The code
  // is captured by value because the action runs after this call has returned.
  void tap(std::uint64_t ms, std::uint8_t code) {
    at(ms, [code] { FakeHost::key_down(code); });
    at(ms + 10, [code] { FakeHost::key_up(code); });
  }
  void click(std::uint64_t ms, int x, int y) {
    at(ms, [x, y] { FakeHost::mouse(x, y, 1); });
    at(ms + 10, [x, y] { FakeHost::mouse(x, y, 0); });
  }
  void hover(std::uint64_t ms, int x, int y) {
    at(ms, [x, y] { FakeHost::mouse(x, y); });
  }
  // The colour of an item's picture at a moment of the run, on the screen or in the compose
  // buffer (which the screen follows at the next pass in which the mouse moves).
  void sample_item(std::uint64_t ms, int item, int& out, const unsigned char* picture = pixel) {
    at(ms, [item, &out, picture] { out = picture[kItemY[item] * 320 + 60]; });
  }

  testing::GameTest game_;
};

// ESC goes up at 20 ms: the sample at 10 falls before the release, the ones at 40 after it.
TEST_F(Menu, OpensWithItemOneLitAfterEscIsReleased) {
  int item1 = -1, item2 = -1, before_release = -1;
  at(10, [&] { before_release = pixel[kItemY[1] * 320 + 60]; });
  sample_item(40, 1, item1);
  sample_item(40, 2, item2);
  tap(60, kEsc);
  menu();
  EXPECT_EQ(before_release, kPlayfield) << "nothing is drawn while ESC is held";
  EXPECT_EQ(item1, kLit);
  EXPECT_EQ(item2, kNormal);
}

TEST_F(Menu, EscGoesBackToTheGameWithThePlayfieldShown) {
  tap(60, kEsc);
  menu();
  EXPECT_EQ(lopetus, 3);
  EXPECT_EQ(valikko, 0);
  EXPECT_EQ(ab, 1);
  EXPECT_EQ(pixel[kItemY[1] * 320 + 60], kPlayfield);
}

struct HoverCase {
  int x, y;
  int lit;  // the item lit afterwards
};

void PrintTo(const HoverCase& c, std::ostream* os) {
  *os << "x " << c.x << " y " << c.y << " lit " << c.lit;
}

class MenuHover : public Menu, public ::testing::WithParamInterface<HoverCase> {};

// Item 3 is made current first, so a position outside the items must leave 3 lit, not the item 1
// that the menu opens with.
TEST_P(MenuHover, TheItemUnderTheMouseOrElseTheLastOneStaysLit) {
  hover(40, 60, kItemY[3]);
  hover(60, GetParam().x, GetParam().y);
  int lit[6] = {};
  for (int item = 1; item <= 5; ++item) sample_item(90, item, lit[item], kuva[2]);
  tap(100, kEsc);
  menu();
  for (int item = 1; item <= 5; ++item)
    EXPECT_EQ(lit[item], item == GetParam().lit ? kLit : kNormal) << "item " << item;
}

// Pairs on either side of an edge: columns 16 and 104 hit, 15 and 105 miss; row 46 hits item 2 and
// row 104 item 5, while 45 and 105 miss and keep item 3.
INSTANTIATE_TEST_SUITE_P(Bounds, MenuHover,
                         ::testing::Values(HoverCase{60, 46, 2}, HoverCase{60, 45, 3},
                                           HoverCase{16, 100, 5}, HoverCase{15, 100, 3},
                                           HoverCase{104, 26, 1}, HoverCase{105, 26, 3},
                                           HoverCase{200, 150, 3}, HoverCase{60, 104, 5},
                                           HoverCase{60, 105, 3}),
                         testing::CaseName());

// The first Enter comes while item 1 is current and must leave the menu running, or the later
// events would not be reached.
TEST_F(Menu, EnterQuitsOnlyWhenQuitIsTheCurrentItem) {
  int after_first_enter = -1;
  tap(40, kEnter);
  at(60, [&] { after_first_enter = lopetus; });
  hover(80, 60, kItemY[5]);
  hover(90, 200, 150);  // away again: quit stays current
  tap(120, kEnter);
  menu();
  EXPECT_EQ(after_first_enter, 0);
  EXPECT_EQ(lopetus, 1);
}

// The button is held from 40 to 120 ms. At 100 the menu must still be open, with valikko at 2, and
// the clock at the end shows that it waited for the release.
TEST_F(Menu, ClickingQuitEndsOnceTheButtonIsReleased) {
  at(40, [] { FakeHost::mouse(60, kItemY[5], 1); });
  int before_release = -1;
  at(100, [&] { before_release = valikko; });
  at(120, [] { FakeHost::mouse(60, kItemY[5], 0); });
  menu();
  EXPECT_EQ(before_release, 2);
  EXPECT_EQ(lopetus, 1);
  EXPECT_GE(game_.host.now_us(), 120000u);
}

// Each variable starts at a value other than the one expected, so one that the new game forgets to
// reset fails its check.
TEST_F(Menu, NewGameDropsTheGrowingWallAndStartsAtLevelOne) {
  rajaus = 1;
  score = 5000;
  life = 7;
  life2 = 3;
  palloja = 9;
  click(40, 60, kItemY[1]);
  menu();
  EXPECT_EQ(rajaus, 0);
  EXPECT_EQ(score, 0u);
  EXPECT_EQ(life, 2);
  EXPECT_EQ(life2, 0);
  EXPECT_EQ(palloja, 2);
  EXPECT_EQ(lopetus, 0);
  EXPECT_EQ(valikko, 0);
}

TEST_F(Menu, TheSecondItemLightsUpAndDoesNothing) {
  int lit = -1;
  click(40, 60, kItemY[2]);
  sample_item(70, 2, lit);
  int still_open = -1;
  at(80, [&] { still_open = valikko; });
  tap(100, kEsc);
  menu();
  EXPECT_EQ(lit, kLit);
  EXPECT_EQ(still_open, 2);
  EXPECT_EQ(lopetus, 3);
}

struct ScreenCase {
  int item;
  std::uint8_t key;  // 0: closed by a click
  bool closes;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  const char* by = c.key == kSpace   ? "space"
                   : c.key == kEnter ? "enter"
                   : c.key == kEsc   ? "esc"
                                     : "click";
  *os << "item " << c.item << " by " << by << (c.closes ? " closes" : " stays");
}

class MenuScreens : public Menu, public ::testing::WithParamInterface<ScreenCase> {};

// The pixel at (300, 190) lies away from the items and shows either the playfield or the
// background, which tells whether the screen is open.
TEST_P(MenuScreens, CloseOnlyByTheirKeysAndPutTheMenuBack) {
  int open = -1, after_key = -1, menu_area = -1;
  click(40, 60, kItemY[GetParam().item]);
  at(80, [&] { open = pixel[190 * 320 + 300]; });
  if (GetParam().key) {
    tap(100, GetParam().key);
  } else {
    click(100, 200, 150);
  }
  at(150, [&] { after_key = pixel[190 * 320 + 300]; });
  // Whatever is still open closes with ESC, and then the menu is left with ESC.
  tap(200, kEsc);
  // If the first action closes the screen, the ESC at 200 already leaves the menu, so the menu is
  // sampled before it, at 150. Otherwise that ESC only closes the screen, and the sample waits
  // until 250.
  at(GetParam().closes ? 150 : 250, [&] { menu_area = pixel[kItemY[5] * 320 + 60]; });
  tap(300, kEsc);
  menu();
  EXPECT_EQ(open, kBackground) << "the screen shows the background picture";
  EXPECT_EQ(after_key, GetParam().closes ? kPlayfield : kBackground);
  EXPECT_EQ(menu_area, kNormal) << "the menu is back on the screen";
  EXPECT_EQ(lopetus, 3);
}

// Item 4's screen closes by space, Enter, ESC or a click; item 3's ignores space and Enter.
INSTANTIATE_TEST_SUITE_P(Keys, MenuScreens,
                         ::testing::Values(ScreenCase{4, kSpace, true}, ScreenCase{4, kEnter, true},
                                           ScreenCase{4, kEsc, true}, ScreenCase{4, 0, true},
                                           ScreenCase{3, kSpace, false},
                                           ScreenCase{3, kEnter, false}, ScreenCase{3, kEsc, true},
                                           ScreenCase{3, 0, true}),
                         testing::CaseName());

TEST_F(Menu, TheClickThatOpensAScreenDoesNotCloseIt) {
  int open = -1;
  // A long press on the information item: the screen waits for the release and stays.
  at(40, [] { FakeHost::mouse(60, kItemY[4], 1); });
  at(200, [] { FakeHost::mouse(60, kItemY[4], 0); });
  at(300, [&] { open = pixel[190 * 320 + 300]; });
  // The first ESC closes the screen, the second leaves the menu.
  tap(350, kEsc);
  tap(450, kEsc);
  menu();
  EXPECT_EQ(open, kBackground);
}

}  // namespace
}  // namespace quellix
