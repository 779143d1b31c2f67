// The game's own mouse cursor and the two play clicks: a fresh left press starts a wall where the
// cursor square is free, a fresh right press turns the direction of the next wall.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>

#include "case_names.h"
#include "field_setup.h"
#include "game_state.h"
#include "peli.h"

namespace quellix {
namespace {

using namespace playfield_test;
using testing::FakeHost;

constexpr std::uint16_t kLeft = 1;
constexpr std::uint16_t kRight = 2;
constexpr unsigned char kVerticalCursor = 201;
constexpr unsigned char kHorizontalCursor = 202;
constexpr unsigned char kMenuPointer = 203;

class Cursor : public ::testing::Test {
 protected:
  Cursor() {
    // The two wall cursors have a see-through centre, so the origin of a new wall can show, and
    // the menu pointer a see-through bottom-right pixel.
    std::memset(kuva[0], kTransparent, 64000);
    for (int y = 0; y <= 4; ++y) {
      for (int x = 0; x <= 15; ++x)
        kuva[0][y * 320 + x] = x < 5 ? kVerticalCursor : x < 10 ? kHorizontalCursor : kMenuPointer;
    }
    kuva[0][2 * 320 + 2] = kTransparent;
    kuva[0][2 * 320 + 7] = kTransparent;
    kuva[0][4 * 320 + 15] = kTransparent;
  }
  // One call of check_mouse with the mouse at (x, y) and the given buttons down.
  static void frame(int x, int y, std::uint16_t buttons = 0) {
    FakeHost::mouse(x, y, buttons);
    check_mouse();
  }
  // The cursor already stands at (x, y).
  static void stand_at(int x, int y) {
    hiirix = static_cast<std::int16_t>(x);
    hiiriy = static_cast<std::int16_t>(y);
  }
  testing::GameTest game_;
};

class CursorStart : public Cursor, public ::testing::WithParamInterface<int> {};

TEST_P(CursorStart, FreshLeftPressStartsAWallAtTheCentreOfTheSquare) {
  draw_border();
  asento = static_cast<std::uint8_t>(GetParam());
  click = 4;
  frame(100, 50, kLeft);
  EXPECT_EQ(rajaus, 1);
  EXPECT_EQ(click, 5);
  EXPECT_EQ(raja_x, 102);
  EXPECT_EQ(raja_y, 52);
  EXPECT_EQ(raja_a, GetParam());
  EXPECT_EQ(raja1, 1);
  EXPECT_EQ(raja2, 1);
  EXPECT_EQ(vhiiri, 1);
  EXPECT_EQ(map_at(102, 52), colour_growing);
  EXPECT_EQ(screen_at(102, 52), colour_growing);
  EXPECT_EQ(asento, GetParam());
}

INSTANTIATE_TEST_SUITE_P(BothDirections, CursorStart, ::testing::Values(0, 5));

TEST_F(Cursor, HoldingTheButtonStartsNoSecondWall) {
  draw_border();
  frame(100, 50, kLeft);
  ASSERT_EQ(click, 1);
  rajaus = 0;  // the wall is finished while the button is still down
  frame(150, 80, kLeft);
  EXPECT_EQ(click, 1);
  EXPECT_EQ(rajaus, 0);
  frame(150, 80);
  EXPECT_EQ(vhiiri, 0);
  frame(150, 80, kLeft);
  EXPECT_EQ(click, 2);
  EXPECT_EQ(raja_x, 152);
}

TEST_F(Cursor, PressWhileAWallGrowsOnlySetsTheLatch) {
  draw_border();
  rajaus = 1;
  frame(100, 50, kLeft);
  EXPECT_EQ(click, 0);
  EXPECT_EQ(vhiiri, 1);
  EXPECT_EQ(map_at(102, 52), 0);
  rajaus = 0;
  frame(100, 50, kLeft);
  EXPECT_EQ(click, 0);
  EXPECT_EQ(rajaus, 0);
}

TEST_F(Cursor, PressOnABlockedSquareOnlySetsTheLatch) {
  draw_border();
  map_at(100, 50) = colour_wall;
  frame(100, 50, kLeft);
  EXPECT_EQ(rajaus, 0);
  EXPECT_EQ(vhiiri, 1);
  frame(150, 80, kLeft);
  EXPECT_EQ(rajaus, 0);
  EXPECT_EQ(click, 0);
}

// Only the four corners of the 5 x 5 square are looked at.
struct CornerCase {
  int dx, dy;
  bool starts;
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << "corner x " << c.dx << " y " << c.dy; }

class CursorCorners : public Cursor, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(CursorCorners, OnlyASolidCornerBlocksTheStart) {
  draw_border();
  map_at(100 + GetParam().dx, 50 + GetParam().dy) = colour_wall;
  frame(100, 50, kLeft);
  EXPECT_EQ(rajaus, GetParam().starts ? 1 : 0);
  if (GetParam().starts) {
    EXPECT_EQ(map_at(102, 52), colour_growing);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CursorCorners,
                         ::testing::Values(CornerCase{0, 0, false}, CornerCase{4, 0, false},
                                           CornerCase{4, 4, false}, CornerCase{0, 4, false},
                                           CornerCase{2, 2, true},  // on the origin
                                           CornerCase{1, 0, true}, CornerCase{3, 4, true},
                                           CornerCase{0, 2, true}, CornerCase{4, 1, true},
                                           CornerCase{2, 3, true}, CornerCase{-1, 0, true},
                                           CornerCase{5, 4, true}),
                         testing::CaseName());

// Past the field's right edge and past its end (offset 64,000 and on) counts as solid, so no wall
// can start with its square hanging over an edge, even where the border is not drawn.
struct EdgeCase {
  const char* name;
  int x, y;
  bool border;
  int solid_at;  // linear offset made solid, or -1
  bool starts;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class CursorEdges : public Cursor, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(CursorEdges, StartsOnlyWhereAllFourCornersAreFree) {
  const EdgeCase& c = GetParam();
  if (c.border) draw_border();
  if (c.solid_at >= 0) kuva[1][c.solid_at] = colour_wall;
  frame(c.x, c.y, kLeft);
  EXPECT_EQ(rajaus, c.starts ? 1 : 0);
  if (c.starts) {
    EXPECT_EQ(raja_x, c.x + 2);
    EXPECT_EQ(raja_y, c.y + 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CursorEdges,
    ::testing::Values(EdgeCase{"RightmostStart", 314, 50, true, -1, true},
                      EdgeCase{"RightBorder", 315, 50, true, -1, false},
                      EdgeCase{"LowestStart", 100, 194, true, -1, true},
                      EdgeCase{"BottomBorder", 100, 195, true, -1, false},
                      EdgeCase{"TopLeftBorder", 0, 0, true, -1, false},
                      EdgeCase{"TopLeftStart", 1, 1, true, -1, true},
                      EdgeCase{"UnwalledRow199", 100, 195, false, -1, true},
                      EdgeCase{"PastTheField", 100, 196, false, -1, false},
                      EdgeCase{"FarPastTheField", 310, 199, false, -1, false},
                      EdgeCase{"UnwalledRightmostStart", 315, 10, false, -1, true},
                      EdgeCase{"PastTheRightEdge", 316, 10, false, -1, false},
                      // Read by offset, these corners would be free pixels of the next row,
                      // and the origin would fall on the border itself.
                      EdgeCase{"OriginWouldBeOnColumn319", 317, 10, true, -1, false},
                      EdgeCase{"OriginWouldBeOnColumn0", 318, 10, true, -1, false},
                      EdgeCase{"RightmostCursor", 319, 10, true, -1, false}),
    [](const ::testing::TestParamInfo<EdgeCase>& c) { return c.param.name; });

TEST_F(Cursor, LeftAndRightTogetherStartWithTheOldDirectionThenTurn) {
  draw_border();
  frame(100, 50, kLeft | kRight);
  EXPECT_EQ(rajaus, 1);
  EXPECT_EQ(raja_a, 0);
  EXPECT_EQ(asento, 5);
  rajaus = 0;
  frame(150, 80);
  frame(150, 80, kLeft);
  EXPECT_EQ(raja_a, 5);
}

TEST_F(Cursor, RightPressTurnsTheDirectionOncePerPress) {
  frame(100, 50, kRight);
  EXPECT_EQ(asento, 5);
  EXPECT_EQ(ohiiri, 1);
  frame(100, 50, kRight);
  EXPECT_EQ(asento, 5);
  frame(100, 50);
  EXPECT_EQ(ohiiri, 0);
  frame(100, 50, kRight);
  EXPECT_EQ(asento, 0);
}

// With a message box or the menu up, the buttons do nothing and the latches keep their values;
// back in play, a held button counts only if its latch was clear.
struct ModeCase {
  int mode;
  int left_latch, right_latch;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " left latch " << c.left_latch << " right latch " << c.right_latch;
}

class CursorModes : public Cursor, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CursorModes, ButtonsAreIgnoredAndLatchesKept) {
  const ModeCase& c = GetParam();
  draw_border();
  valikko = static_cast<std::int16_t>(c.mode);
  vhiiri = static_cast<std::int16_t>(c.left_latch);
  ohiiri = static_cast<std::int16_t>(c.right_latch);
  frame(100, 50, kLeft | kRight);
  frame(110, 60, kLeft | kRight);
  EXPECT_EQ(rajaus, 0);
  EXPECT_EQ(click, 0);
  EXPECT_EQ(asento, 0);
  EXPECT_EQ(vhiiri, c.left_latch);
  EXPECT_EQ(ohiiri, c.right_latch);

  valikko = 0;
  frame(110, 60, kLeft | kRight);
  EXPECT_EQ(rajaus, c.left_latch == 0 ? 1 : 0);
  EXPECT_EQ(asento, c.right_latch == 0 ? 5 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CursorModes,
                         ::testing::Values(ModeCase{1, 0, 0}, ModeCase{1, 1, 1}, ModeCase{2, 0, 1},
                                           ModeCase{2, 1, 0}),
                         testing::CaseName());

struct ImageCase {
  int mode;
  int direction;
  unsigned char colour;
  int width;
};

void PrintTo(const ImageCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " direction " << c.direction;
}

class CursorImage : public Cursor, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(CursorImage, ShowsTheDirectionOrTheMenuPointer) {
  const ImageCase& c = GetParam();
  valikko = static_cast<std::int16_t>(c.mode);
  asento = static_cast<std::uint8_t>(c.direction);
  stand_at(100, 50);
  frame(100, 50);
  const int image_x = c.mode == 2 ? 10 : c.direction;
  for (int y = 50; y <= 54; ++y) {
    for (int x = 100; x < 100 + c.width; ++x) {
      const bool see_through = kuva[0][(y - 50) * 320 + image_x + x - 100] == kTransparent;
      EXPECT_EQ(screen_at(x, y), see_through ? 0 : c.colour) << x << "," << y;
    }
    EXPECT_EQ(screen_at(100 + c.width, y), 0) << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CursorImage,
                         ::testing::Values(ImageCase{0, 0, kVerticalCursor, 5},
                                           ImageCase{0, 5, kHorizontalCursor, 5},
                                           ImageCase{1, 5, kHorizontalCursor, 5},
                                           ImageCase{2, 0, kMenuPointer, 6},
                                           ImageCase{2, 5, kMenuPointer, 6}),
                         testing::CaseName());

// The playfield under the cursor goes into the sheet's scratch corner (columns 314..319, rows
// 195..199 of buffer 0) at the start of the call, and from there back onto the screen at the
// old position: 6 x 5 pixels by linear index, so a block at column 317 goes on at the start of
// the next row.
class CursorSaveErase : public Cursor, public ::testing::WithParamInterface<int> {};

TEST_P(CursorSaveErase, OldPlaceIsRepaintedFromThePlayfieldThroughTheScratchCorner) {
  const int ox = GetParam(), oy = 50;
  for (int y = 45; y <= 60; ++y)
    for (int x = 0; x < 320; ++x) {
      map_at(x, y) = static_cast<unsigned char>(1 + (3 * x + y) % 200);
      screen_at(x, y) = 77;
    }
  stand_at(ox, oy);
  frame(150, 120);
  for (int r = 0; r < 5; ++r) {
    const int row = (oy + r) * 320 + ox;
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(kuva[0][(195 + r) * 320 + 314 + c], kuva[1][row + c]) << r << "," << c;
      EXPECT_EQ(pixel[row + c], kuva[1][row + c]) << r << "," << c;
    }
    EXPECT_EQ(pixel[row - 1], 77) << r;
    EXPECT_EQ(pixel[row + 6], 77) << r;
  }
  for (int c = -1; c <= 6; ++c) {
    EXPECT_EQ(pixel[(oy - 1) * 320 + ox + c], 77) << c;
    EXPECT_EQ(pixel[(oy + 5) * 320 + ox + c], 77) << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, CursorSaveErase, ::testing::Values(100, 317));

// The old place is erased only when something may have changed: a move, a button held (in any
// mode, latched or not) or a redraw request. Otherwise the cursor is just drawn again.
struct EraseCase {
  const char* name;
  int ab_before;
  std::uint16_t buttons;
  int mode;
  int to_y;
  bool erased;
};

void PrintTo(const EraseCase& c, std::ostream* os) { *os << c.name; }

class CursorErase : public Cursor, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(CursorErase, EraseRunsOnlyWhenSomethingMayHaveChanged) {
  const EraseCase& c = GetParam();
  draw_border();
  ab = static_cast<std::uint8_t>(c.ab_before);
  valikko = static_cast<std::int16_t>(c.mode);
  vhiiri = 1;  // no wall starts
  ohiiri = 1;  // no turn
  stand_at(100, 50);
  screen_at(105, 54) = 77;  // in the erase block, under neither cursor
  frame(100, c.to_y, c.buttons);
  EXPECT_EQ(screen_at(105, 54), c.erased ? 0 : 77);
  EXPECT_EQ(ab, 0);
  EXPECT_EQ(asento, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CursorErase,
                         ::testing::Values(EraseCase{"StillAndIdle", 0, 0, 0, 50, false},
                                           EraseCase{"RedrawRequested", 1, 0, 0, 50, true},
                                           EraseCase{"Moved", 0, 0, 0, 51, true},
                                           EraseCase{"LeftHeld", 0, kLeft, 0, 50, true},
                                           EraseCase{"RightHeld", 0, kRight, 0, 50, true},
                                           EraseCase{"LeftHeldInMessageBox", 0, kLeft, 1, 50, true},
                                           EraseCase{"StillInMenu", 0, 0, 2, 50, false}),
                         [](const ::testing::TestParamInfo<EraseCase>& c) { return c.param.name; });

// The save comes before the wall start, so the origin reaches the screen only when the cursor
// leaves it: the next call saves the 37 and the erase shows it.
TEST_F(Cursor, SaveTakesThePlayfieldFromBeforeTheWallStart) {
  draw_border();
  stand_at(100, 50);
  frame(100, 50, kLeft);
  ASSERT_EQ(map_at(102, 52), colour_growing);
  EXPECT_EQ(kuva[0][197 * 320 + 316], 0);
  EXPECT_EQ(screen_at(102, 52), 0);

  frame(150, 120);
  EXPECT_EQ(kuva[0][197 * 320 + 316], colour_growing);
  EXPECT_EQ(screen_at(102, 52), colour_growing);
}

}  // namespace
}  // namespace quellix
