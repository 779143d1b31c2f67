/*
 * Checks that a screenshot holds the same pixels the window would show, and that saving handles
 * names already taken and folders that cannot be made. The expected picture comes from the
 * window's own Scaler, so the two scaling paths are held to each other. Saved files are read back
 * through libpng and compared with scale_for_screenshot, which the first test has compared with
 * the Scaler.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "scaler.h"
#include "screenshot.h"

namespace quellix::sdl {
namespace {

namespace fs = std::filesystem;

pc::Frame numbered(int width, int height) {
  pc::Frame f;
  f.width = width;
  f.height = height;
  f.rgb.resize(static_cast<std::size_t>(width) * height);
  // The multiplier is odd, so each index below 2^24 gets a 24-bit value of its own and a misplaced
  // pixel cannot go unnoticed. The mask keeps the top byte zero, as in the values read_png builds.
  for (std::size_t i = 0; i < f.rgb.size(); ++i)
    f.rgb[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
  return f;
}

// What the window shows of the frame in a 1280 x 960 picture area.
std::vector<std::uint32_t> as_the_window_draws(const pc::Frame& f) {
  Scaler scaler;
  scaler.configure(f.width, f.height, {0, 0, kScreenshotWidth, kScreenshotHeight});
  std::vector<std::uint32_t> target(static_cast<std::size_t>(kScreenshotWidth) * kScreenshotHeight);
  for (int row = 0; row < f.height; ++row)
    scaler.draw(f.rgb.data() + static_cast<std::ptrdiff_t>(row) * f.width, {row, 0, f.width},
                target.data(), kScreenshotWidth);
  return target;
}

// Gives the pixels as 0xRRGGBB. On failure it returns an empty vector and leaves width and height
// as they were, so the comparison in the test fails.
std::vector<std::uint32_t> read_png(const fs::path& path, int& width, int& height) {
  png_image image;
  // libpng's simplified reader expects a zeroed struct with the version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which works from it: three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<std::uint32_t> rgb(bytes.size() / 3);
  for (std::size_t i = 0; i < rgb.size(); ++i)
    rgb[i] =
        static_cast<std::uint32_t>(bytes[i * 3] << 16 | bytes[i * 3 + 1] << 8 | bytes[i * 3 + 2]);
  return rgb;
}

TEST(Screenshot, ShowsEveryPixelInTheCellTheWindowGivesIt) {
  // Graphics and text widths: 4 and 2 output columns per pixel, while 960 / 200 = 4.8 makes the
  // rows unevenly tall.
  for (const auto& [w, h] : {std::pair{320, 200}, {640, 200}}) {
    const pc::Frame f = numbered(w, h);
    EXPECT_EQ(scale_for_screenshot(f), as_the_window_draws(f)) << w << "x" << h;
  }
}

TEST(Screenshot, TheFileHoldsTheScaledScreenAndASecondShotDoesNotOverwriteTheFirst) {
  const fs::path folder = fs::path(testing::TempDir()) / "quellix_screenshot_test" / "screenshots";
  // Files left by an earlier run would take the name and give the first shot a suffix. It also
  // means that saving has to create the folder.
  fs::remove_all(folder.parent_path());
  const pc::Frame f = numbered(320, 200);
  std::tm when{};
  when.tm_year = 126;
  // tm_mon counts from 0, so 11 becomes the 12 in the file name.
  when.tm_mon = 11;
  when.tm_mday = 22;
  when.tm_hour = 7;
  when.tm_min = 30;
  when.tm_sec = 5;
  std::string error;
  const auto first = save_screenshot(f, folder, when, error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->filename(), "quellix-2026-12-22-07-30-05.png");
  int w = 0;
  int h = 0;
  EXPECT_EQ(read_png(*first, w, h), scale_for_screenshot(f));
  EXPECT_EQ(w, kScreenshotWidth);
  EXPECT_EQ(h, kScreenshotHeight);

  const pc::Frame other = numbered(640, 200);
  // The same time asks for the same name, and a different frame makes an overwritten first file
  // visible.
  const auto second = save_screenshot(other, folder, when, error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->filename(), "quellix-2026-12-22-07-30-05-2.png");
  EXPECT_EQ(read_png(*first, w, h), scale_for_screenshot(f)) << "the first shot was overwritten";
  fs::remove_all(folder.parent_path());
}

TEST(Screenshot, AFolderThatCannotBeMadeIsSaidSo) {
  const fs::path base = fs::path(testing::TempDir()) / "quellix_screenshot_blocked";
  fs::remove_all(base);
  fs::create_directories(base);
  { std::ofstream(base / "screenshots") << "a file where the folder would go"; }
  std::string error;
  // A regular file holds the folder's name, so no directory can be made; the result is empty and
  // the error has to mention the path.
  EXPECT_FALSE(save_screenshot(numbered(320, 200), base / "screenshots", std::tm{}, error));
  EXPECT_NE(error.find("screenshots"), std::string::npos) << error;
  fs::remove_all(base);
}

}  // namespace
}  // namespace quellix::sdl
