/*
 * Scales a frame to the fixed screenshot size and writes it under a name not yet taken in the
 * folder. Failures come back as nullopt with the reason in error, which is left untouched on
 * success.
 */
#include "screenshot.h"

#include <cstdio>
#include <system_error>

#include "png_writer.h"

namespace quellix::sdl {

namespace fs = std::filesystem;

std::vector<std::uint32_t> scale_for_screenshot(const pc::Frame& frame) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kScreenshotWidth) * kScreenshotHeight);
  // A frame without a size, or with fewer pixels than its size claims, gives an all-zero picture
  // instead of a read past its end.
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.rgb.size() <
          static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height))
    return out;
  // The column map is the same for each row, so its divisions are done once.
  std::vector<int> column(kScreenshotWidth);
  for (int x = 0; x < kScreenshotWidth; ++x)
    column[static_cast<std::size_t>(x)] = x * frame.width / kScreenshotWidth;
  for (int y = 0; y < kScreenshotHeight; ++y) {
    // With 200 frame rows, output rows 0 to 4 show row 0 and row 5 shows 5 * 200 / 960 = 1.
    const std::uint32_t* src =
        frame.rgb.data() +
        static_cast<std::ptrdiff_t>(y * frame.height / kScreenshotHeight) * frame.width;
    std::uint32_t* dst = out.data() + static_cast<std::ptrdiff_t>(y) * kScreenshotWidth;
    for (int x = 0; x < kScreenshotWidth; ++x) dst[x] = src[column[static_cast<std::size_t>(x)]];
  }
  return out;
}

std::string screenshot_name(const std::tm& local) {
  char name[64];
  // std::tm counts years from 1900 and months from 0.
  std::snprintf(name, sizeof name, "quellix-%04d-%02d-%02d-%02d-%02d-%02d.png",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec);
  return name;
}

std::optional<fs::path> save_screenshot(const pc::Frame& frame, const fs::path& folder,
                                        const std::tm& local, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  const std::string name = screenshot_name(local);
  fs::path path = folder / name;
  // The number goes before the four characters of ".png".
  for (int n = 2; fs::exists(path, ec); ++n)
    path = folder / (name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".png");
  std::string why;
  if (!png::write_rgb(path.string(), kScreenshotWidth, kScreenshotHeight,
                      scale_for_screenshot(frame), 1, &why)) {
    error = "cannot write " + path.string() + ": " + why;
    return std::nullopt;
  }
  return path;
}

}  // namespace quellix::sdl
