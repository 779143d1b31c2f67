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

// The picture in file is the grid at size x size, each grid pixel a sharp square.
void expect_grid_scaled(const std::filesystem::path& file, int size) {
  const std::vector<std::uint32_t> grid = build_icon();
  const auto png = read_png(file);
  ASSERT_TRUE(png) << file;
  ASSERT_EQ(png->width, size) << file;
  ASSERT_EQ(png->height, size) << file;
  const int scale = size / kIconGrid;
  int wrong = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      wrong += png->at(x, y) != grid[static_cast<std::size_t>((y / scale) * kIconGrid + x / scale)];
  EXPECT_EQ(wrong, 0) << file;
}

TEST(Icon, EveryThemeSizeIsTheGridScaledSharp) {
  const TempDir dir;
  std::string error;
  ASSERT_TRUE(write_icons(dir.path(), &error)) << error;
  for (const int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    expect_grid_scaled(dir.path() / name / "apps" / "quellix.png", size);
  }
}

TEST(Icon, TheWebPagesIconsAreTheGridScaledSharpAndTheSameEveryTime) {
  const TempDir first;
  const TempDir second;
  std::string error;
  ASSERT_TRUE(write_web_icons(first.path(), &error)) << error;
  ASSERT_TRUE(write_web_icons(second.path(), &error)) << error;
  for (const int size : kWebIconSizes) {
    const std::string name = "icon-" + std::to_string(size) + ".png";
    expect_grid_scaled(first.path() / name, size);
    EXPECT_EQ(read_file(first.path() / name), read_file(second.path() / name)) << name;
  }
  EXPECT_EQ(read_file(first.path() / "favicon.ico"), read_file(second.path() / "favicon.ico"));
}

TEST(Icon, TheFaviconHoldsTheTabsIconAsItIs) {
  const TempDir dir;
  std::string error;
  ASSERT_TRUE(write_web_icons(dir.path(), &error)) << error;
  const std::string ico = read_file(dir.path() / "favicon.ico");
  const std::string png = read_file(dir.path() / "icon-32.png");
  ASSERT_GT(ico.size(), 22u);
  auto byte = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(ico[at]));
  };
  auto le16 = [&](std::size_t at) { return byte(at) | byte(at + 1) << 8; };
  auto le32 = [&](std::size_t at) { return le16(at) | le16(at + 2) << 16; };
  // Reserved, an icon (not a cursor), one picture of 32 x 32 at 32 bits, where it starts.
  EXPECT_EQ(le16(0), 0u);
  EXPECT_EQ(le16(2), 1u);
  EXPECT_EQ(le16(4), 1u);
  EXPECT_EQ(byte(6), 32u);
  EXPECT_EQ(byte(7), 32u);
  EXPECT_EQ(le16(12), 32u);
  EXPECT_EQ(le32(14), png.size());
  EXPECT_EQ(le32(18), 22u);
  EXPECT_EQ(ico.substr(22), png);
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
