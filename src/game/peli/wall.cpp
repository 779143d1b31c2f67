// Growing the wall, finishing it, and capturing the ball-free rectangles on either side.
#include "peli.h"

namespace quellix {

std::int16_t raja_a;
std::int16_t raja_x;
std::int16_t raja_y;
std::int16_t raja1;
std::int16_t raja2;

namespace {

unsigned char& map_at(int x, int y) { return kuva[1][static_cast<std::uint16_t>(y * 320 + x)]; }

void grow(std::int16_t& arm, int x, int y) {
  if (arm <= 1000 && map_at(x, y) == colour_free) {
    map_at(x, y) = colour_growing;
    pixel[static_cast<std::uint16_t>(y * 320 + x)] = colour_growing;
    ++arm;
  } else if (arm < arm_done) {
    arm = static_cast<std::int16_t>(arm + arm_done);
  }
}

// Distance from the origin to the first solid pixel of the map, stepping (dx, dy) at a time.
// The wall itself is solid by now, so the walk always ends, even through an opened border.
int scan(int dx, int dy) {
  int d = 1;
  while (map_at(raja_x + d * dx, raja_y + d * dy) == colour_free) ++d;
  return d;
}

bool holds_ball(int x_low, int x_high, int y_low, int y_high) {
  for (int o = 0; o < palloja; ++o) {
    const int x = pallox[o] / 10;
    const int y = palloy[o] / 10;
    // deliberate: only the top-left pixel counts, strictly inside: a ball half in does not keep it.
    if (x_low < x && x < x_high && y_low < y && y < y_high) return true;
  }
  return false;
}

// Captures one side: the background into the map, the area into alue, the map onto the screen.
// Returns the area captured, in percent.
double capture(int j_side, int bg_x, int bg_y, int bg_x2, int bg_y2, int scr_x, int scr_y,
               int scr_x2, int scr_y2) {
  // deliberate: nothing checks what is captured already: that ground is painted and counted again.
  esiin(bg_x, bg_y, bg_x, bg_y, bg_x2, bg_y2, 3, 1);
  // deliberate: the side's width is taken at the origin alone, whatever lies nearer elsewhere.
  const double d = j_side * (raja1 + raja2) / 640.0;
  alue += d;
  esiin(scr_x, scr_y, scr_x, scr_y, scr_x2, scr_y2, 1, kScreen);
  return d;
}

void finish() {
  raja1 = static_cast<std::int16_t>(raja1 - arm_done);
  raja2 = static_cast<std::int16_t>(raja2 - arm_done);
  double d = 0.0;

  if (raja_a == 0) {
    const int top = raja_y - raja1;
    const int bottom = raja_y + raja2;
    line(raja_x, top, raja_x, bottom, colour_wall, 1);
    line(raja_x, top, raja_x, bottom, colour_wall, kScreen);
    const int j1 = scan(1, 0);
    const int j2 = scan(-1, 0);
    const bool virhe1 = holds_ball(raja_x, raja_x + j1, top, bottom);
    const bool virhe2 = holds_ball(raja_x - j2, raja_x, top, bottom);
    // deliberate: the screen gets one pixel more than the side, past the wall into the other side.
    if (!virhe1)
      d = capture(j1, raja_x, top, raja_x + j1, bottom + 1, raja_x - 1, top, raja_x + j1,
                  bottom + 1);
    // deliberate: the second side's area replaces the first's in d: the area bonus sees one side.
    if (!virhe2)
      d = capture(j2, raja_x - j2, top, raja_x, bottom + 1, raja_x - j2, top, raja_x + 1,
                  bottom + 1);
  } else {
    const int left = raja_x - raja1;
    const int right = raja_x + raja2;
    line(left, raja_y, right, raja_y, colour_wall, 1);
    line(left, raja_y, right, raja_y, colour_wall, kScreen);
    const int j1 = scan(0, -1);
    const int j2 = scan(0, 1);
    const bool virhe1 = holds_ball(left, right, raja_y - j1, raja_y);
    const bool virhe2 = holds_ball(left, right, raja_y, raja_y + j2);
    if (!virhe1)
      d = capture(j1, left, raja_y - j1, right, raja_y + 1, left, raja_y - j1, right, raja_y + 2);
    // deliberate: as above: the second side's area replaces the first's.
    if (!virhe2)
      d = capture(j2, left, raja_y, right, raja_y + j2 + 1, left, raja_y - 1, right,
                  raja_y + j2 + 1);
  }

  // A big capture pays by its size; every finished wall pays by its length, and with more
  // balls on the field it pays more.
  if (d > 20.0) score += static_cast<std::uint32_t>(d) * 10;
  if (palloja <= 5) {
    score += static_cast<std::uint32_t>((raja1 + raja2) / 2);
  } else {
    // deliberate: divided before it is multiplied, so the remainder of the quarter is lost.
    score += static_cast<std::uint32_t>((raja1 + raja2) / 4 * palloja);
  }

  rajaus = 0;
  esiin(260, 190, 260, 190, 319, 199, 1, kScreen);
  esiin(170, 1, 170, 1, 230, 10, 1, kScreen);
}

}  // namespace

void draw_line() {
  if (raja_a == 0) {
    grow(raja1, raja_x, raja_y - raja1);
    grow(raja2, raja_x, raja_y + raja2);
  } else {
    grow(raja1, raja_x - raja1, raja_y);
    grow(raja2, raja_x + raja2, raja_y);
  }
  if (raja1 >= 1000 && raja2 >= 1000) finish();
  ab = 1;
}

}  // namespace quellix
