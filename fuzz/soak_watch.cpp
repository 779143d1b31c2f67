#include "soak_watch.h"

#include <vector>

#include "dos.h"
#include "peli.h"

namespace quellix::soak {

namespace {

// Marks the pixels of a block of width x height drawn at (bx, by). The game's offsets run on
// past the end of a row into the next one, so a block drawn at the right edge shows at the left
// edge a row further down.
void mark(std::vector<bool>& covered, int bx, int by, int width, int height) {
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      covered[static_cast<std::uint16_t>((by + r) * 320 + bx + c)] = true;
}

// The cursor, at either of its two places, and the balls live on the screen alone; a ball that
// a wall grew around may stand on the border.
std::vector<bool> sprites() {
  std::vector<bool> covered(65536);
  mark(covered, hiirix, hiiriy, 6, 6);
  mark(covered, old_hiirix, old_hiiriy, 6, 6);
  for (int o = 0; o < palloja && o < kBallSlots; ++o)
    mark(covered, pallox[o] / 10, palloy[o] / 10, 6, 5);
  return covered;
}

// The status line: level, lives and score at the top, the area at the bottom right. Its glyphs
// are drawn over whatever is there, the border included.
bool under_status_text(int x, int y) { return y < 17 || (y >= 189 && x >= 220); }

std::string at_text(int x, int y) {
  return " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string check_pixel(int x, int y, const std::vector<bool>& covered) {
  const auto at = static_cast<std::size_t>(y * 320 + x);
  const unsigned char map = kuva[1][at];
  const unsigned char shown = pc::vga_ram[at];
  if (map != colour_wall && map != kuva[3][at])
    return "the map's border holds " + std::to_string(map) + at_text(x, y);
  if (covered[at]) return "";
  if (shown == 0) return "the border is open on the screen" + at_text(x, y);
  if (!under_status_text(x, y) && shown != map)
    return "the screen shows " + std::to_string(shown) + " on the border, the map " +
           std::to_string(map) + at_text(x, y);
  return "";
}

}  // namespace

std::string border_fault() {
  const std::vector<bool> covered = sprites();
  for (int x = 0; x < 320; ++x)
    for (int y : {0, 199})
      if (std::string fault = check_pixel(x, y, covered); !fault.empty()) return fault;
  for (int y = 1; y < 199; ++y)
    for (int x : {0, 319})
      if (std::string fault = check_pixel(x, y, covered); !fault.empty()) return fault;
  return "";
}

std::string end_fault() {
  if (pc::video_mode() != pc::kModeText)
    return "the game ended in video mode " + std::to_string(pc::video_mode());
  if (pc::getvect(9) == uusi_i9) return "the game ended with its keyboard routine installed";
  for (int k = 0; k < kBuffers; ++k)
    if (kuva[k]) return "the game ended with picture buffer " + std::to_string(k) + " kept";
  return "";
}

void WatchHost::wait_until(std::uint64_t until_us) {
  ScriptHost::wait_until(until_us);
  ++frames_;
  look();
}

void WatchHost::look() {
  // The title screen has no field; the hi-score table is read just after the first level is
  // set up, and leaves its mark in the stop code.
  if (lopetus == 2) title_over_ = true;
  if (!title_over_ || valikko != 0 || pc::video_mode() != pc::kModeGraphics) return;
  ++checked_;
  if (!finding_.empty()) return;
  std::string fault = border_fault();
  if (fault.empty()) return;
  finding_ = fault + ", " + std::to_string(now_us() / 1000) + " ms into the run";
  throw pc::ProgramEnd{kStatusFinding};
}

}  // namespace quellix::soak
