#include "palette.h"

#include <initializer_list>

namespace quellix::assets {

namespace {

struct Rgb {
  int r, g, b;
};

void put(Palette& pal, int index, Rgb c) {
  pal[static_cast<std::size_t>(index * 3)] = static_cast<std::uint8_t>(c.r);
  pal[static_cast<std::size_t>(index * 3 + 1)] = static_cast<std::uint8_t>(c.g);
  pal[static_cast<std::size_t>(index * 3 + 2)] = static_cast<std::uint8_t>(c.b);
}

// Spreads the stops evenly over the ramp and fills the entries between them in straight lines.
void gradient(Palette& pal, const colour::Ramp& ramp, std::initializer_list<Rgb> stops) {
  const Rgb* s = stops.begin();
  const int segments = static_cast<int>(stops.size()) - 1;
  for (int k = 0; k < ramp.count; ++k) {
    // Position along the stops in 1/1024ths of a segment.
    const int pos = ramp.count > 1 ? k * segments * 1024 / (ramp.count - 1) : 0;
    const int seg = pos / 1024 < segments ? pos / 1024 : segments - 1;
    const int t = pos - seg * 1024;
    const Rgb a = s[seg], b = s[seg + 1];
    put(pal, ramp.first + k,
        {a.r + (b.r - a.r) * t / 1024, a.g + (b.g - a.g) * t / 1024, a.b + (b.b - a.b) * t / 1024});
  }
}

}  // namespace

std::uint8_t colour::Ramp::at(int pos, int scale) const {
  int k = scale > 0 ? pos * (count - 1) / scale : 0;
  if (k < 0) k = 0;
  if (k > count - 1) k = count - 1;
  return static_cast<std::uint8_t>(first + k);
}

Palette make_palette() {
  using namespace colour;
  Palette pal{};

  put(pal, kFree, {0, 0, 0});
  put(pal, kPanelDeep, {10, 12, 30});
  put(pal, kPanelDark, {22, 28, 60});
  put(pal, kPanel, {36, 46, 92});
  put(pal, kFrameLight, {176, 196, 240});
  put(pal, kPanelLight, {60, 76, 136});
  put(pal, kPanelEdge, {104, 124, 188});
  put(pal, kBrassDark, {120, 76, 20});
  put(pal, kBrass, {208, 150, 44});
  put(pal, kBrassLight, {252, 220, 128});
  put(pal, kSelect, {40, 92, 168});
  put(pal, kSelectLight, {96, 160, 232});
  put(pal, kFrameDark, {24, 28, 64});
  // Finished walls are cold steel; a wall still growing glows hot, so a player sees at once
  // which one a ball must not touch.
  put(pal, kWall, {128, 148, 184});
  put(pal, kGrowing, {255, 128, 24});
  put(pal, kInk, {244, 244, 252});
  put(pal, kShade, {52, 56, 96});

  gradient(pal, {kRedFirst, kLetterRamp},
           {{120, 16, 24}, {200, 40, 36}, {252, 96, 60}, {255, 196, 140}});
  gradient(pal, {kGreenFirst, kLetterRamp},
           {{16, 96, 56}, {40, 168, 88}, {120, 224, 120}, {220, 255, 200}});

  // Cool white balls with a red band: apart from the hot wall and from the warm background.
  put(pal, kBallDark, {40, 112, 168});
  put(pal, kBall, {120, 196, 236});
  put(pal, kBallLight, {204, 240, 255});
  put(pal, kBallGlint, {255, 255, 255});
  put(pal, kBandDark, {152, 20, 44});
  put(pal, kBand, {232, 48, 64});

  put(pal, kCursor, {252, 252, 236});
  put(pal, kCursorRim, {16, 16, 32});
  put(pal, kLabelLit, {255, 250, 220});
  put(pal, kLabelLitShade, {16, 40, 92});
  put(pal, kGoldText, {255, 212, 96});
  put(pal, kGoldShade, {60, 36, 8});
  put(pal, kLabel, {196, 210, 244});

  // A summer night by a lake, the sun just going down.
  gradient(pal, kSky,
           {{8, 10, 36},
            {28, 22, 76},
            {70, 34, 112},
            {140, 50, 124},
            {206, 78, 110},
            {236, 116, 88},
            {250, 156, 100},
            {255, 196, 132}});
  gradient(pal, kSun, {{255, 216, 150}, {255, 240, 200}, {255, 255, 244}});
  gradient(pal, kCloud,
           {{40, 24, 64}, {96, 40, 96}, {172, 70, 110}, {224, 112, 108}, {244, 156, 124}});
  gradient(pal, kFarHills, {{54, 38, 100}, {104, 64, 136}, {168, 104, 156}, {220, 150, 160}});
  gradient(pal, kMidHills, {{20, 18, 56}, {48, 34, 92}, {92, 56, 120}, {152, 88, 132}});
  gradient(pal, kNearHills, {{6, 8, 24}, {16, 20, 46}, {36, 36, 76}, {80, 56, 100}});
  gradient(pal, kWater, {{4, 8, 28}, {16, 22, 60}, {40, 40, 96}, {88, 64, 128}});
  gradient(pal, kShore, {{2, 4, 10}, {10, 16, 28}, {24, 34, 50}});
  gradient(pal, kSparkle, {{84, 88, 148}, {140, 148, 200}, {196, 200, 236}});

  // What start-up puts here anyway, so that pictures look in a viewer as they do in play.
  for (int j = 0; j <= kStarLast - kStarFirst; ++j) {
    const int grey = (5 + 3 * j) * 4;
    put(pal, kStarFirst + j, {grey, grey, grey});
  }
  // The transparent key, in a colour no picture would use.
  put(pal, kTransparent, {255, 0, 255});
  return pal;
}

}  // namespace quellix::assets
