// The ball: a round 5 x 5 body lit from the top left, with a band through its middle that
// turns a seventh of a half turn from frame to frame, so that the last frame leads back into
// the first.
#include "palette.h"
#include "sheet_layout.h"
#include "sprite_sheet.h"

namespace quellix::assets {

namespace {

// The band's direction in frame k, k * 180 / 7 degrees, as cosine and sine times 64.
constexpr int kCos[layout::kBallFrames] = {64, 58, 40, 14, -14, -40, -58};
constexpr int kSin[layout::kBallFrames] = {0, 28, 50, 62, 62, 50, 28};

// The round shape: the four corners stay transparent.
bool inside(int dx, int dy) { return dx * dx + dy * dy <= 5; }

}  // namespace

void draw_balls(Picture& sheet) {
  using namespace colour;
  for (int k = 0; k < layout::kBallFrames; ++k) {
    const Rect at = layout::ball_frame(k);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        std::uint8_t c = kTransparent;
        if (inside(dx, dy)) {
          // Light falls from the top left: the lower right half is in shadow.
          const bool shadow = dx + dy > 0;
          // Distance from the band's centre line, times 64.
          int across = -kSin[k] * dx + kCos[k] * dy;
          if (across < 0) across = -across;
          if (across < 46)
            c = shadow ? kBandDark : kBand;
          else if (dx + dy >= 3)
            c = kBallDark;
          else
            c = shadow ? kBall : kBallLight;
          if (dx == -1 && dy == -1 && across >= 46) c = kBallGlint;
        }
        sheet.at(at.x1 + 2 + dx, at.y1 + 2 + dy) = c;
      }
  }
}

}  // namespace quellix::assets
