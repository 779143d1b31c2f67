// The icon as the desktop and the window get it: every theme size the same picture, each pixel
// of the grid a sharp square, and the window's compiled-in copy the same pixels.
#include "icon.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game_files.h"
#include "palette.h"
#include "run_headless.h"
#include "screen_picture.h"

namespace {

using namespace quellix::assets;
using quellix::testing::read_file;
using quellix::testing::read_png;
using quellix::testing::TempDir;

TEST(Icon, EveryThemeSizeIsTheGridScaledSharp) {
  const TempDir dir;
  std::string error;
  ASSERT_TRUE(write_icons(dir.path(), &error)) << error;
  const std::vector<std::uint32_t> grid = build_icon();
  for (const int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const auto png = read_png(dir.path() / name / "apps" / "quellix.png");
    ASSERT_TRUE(png) << name;
    ASSERT_EQ(png->width, size);
    ASSERT_EQ(png->height, size);
    const int scale = size / kIconGrid;
    int wrong = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        wrong +=
            png->at(x, y) != grid[static_cast<std::size_t>((y / scale) * kIconGrid + x / scale)];
    EXPECT_EQ(wrong, 0) << name;
  }
}

TEST(Icon, IsDrawnFromTheGamesOwnColours) {
  const std::vector<std::uint32_t> icon = build_icon();
  ASSERT_EQ(icon.size(), static_cast<std::size_t>(kIconGrid * kIconGrid));
  Picture one;
  auto shown = [&](std::uint8_t index) {
    one.at(0, 0) = index;
    return to_rgb(one, make_palette())[0];
  };
  auto count = [&](std::uint32_t rgb) {
    int n = 0;
    for (const std::uint32_t c : icon) n += c == rgb;
    return n;
  };
  // The frame alone takes 60 pixels of the wall's colour; the ball shows its lit body and band.
  EXPECT_GE(count(shown(colour::kWall)), 4 * (kIconGrid - 1));
  EXPECT_GT(count(shown(colour::kGrowing)), 0);
  EXPECT_GT(count(shown(colour::kBallLight)), 0);
  EXPECT_GT(count(shown(colour::kBand)), 0);
  EXPECT_GT(count(shown(colour::kFree)), 0);
}

TEST(Icon, TheWindowsCopyHoldsTheSamePixels) {
  const TempDir dir;
  std::string error;
  ASSERT_TRUE(write_icon_source(dir.path() / "icon.inc", &error)) << error;
  std::istringstream text(read_file(dir.path() / "icon.inc"));
  std::vector<std::uint32_t> read;
  std::string line;
  while (std::getline(text, line)) {
    if (line.rfind("//", 0) == 0) continue;
    std::istringstream values(line);
    std::string value;
    while (values >> value)
      read.push_back(static_cast<std::uint32_t>(std::stoul(value, nullptr, 16)));
  }
  EXPECT_TRUE(read == build_icon());
}

}  // namespace
