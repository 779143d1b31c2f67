/*
 * Composes one small icon from the finished sheet and background, then writes it out as PNG files,
 * an ICO file or C++ source text. build_icon does all the drawing, and each writer calls it
 * afresh, so the writers share no state and may run in any order. Enlarging is left to the PNG
 * writer, which gets a whole-number scale. Each writer stops at its first failure and gives the
 * reason through error.
 */
#include "icon.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "background.h"
#include "game_files.h"
#include "palette.h"
#include "png_writer.h"
#include "sheet_layout.h"
#include "sprite_sheet.h"

namespace quellix::assets {

namespace {

namespace fs = std::filesystem;

// The grid: the field's frame all round, the captured strip left of the wall, play to its right.
constexpr int kLast = kIconGrid - 1;
// Leaves columns 1 to 7 for the strip and 9 to 14 for play, inside the frame.
constexpr int kWallColumn = 8;
// The ball's top left corner and the row of the growing wall, in the dark part.
constexpr int kBallX = 10, kBallY = 3;
// Stops one column short of the frame at column 15, so the wall visibly has a gap left to close.
constexpr int kGrowingRow = 11, kGrowingFrom = 9, kGrowingTo = 13;
// The part of the background the strip shows, shrunk by averaging: the valley with the sun.
constexpr int kStripLeft = 180, kStripCell = 18, kStripTop = 2, kStripCellHeight = 14;

// Averages each channel on its own, adding n / 2 to round to nearest: with n = 252, a sum of 379
// gives 2 and 377 gives 1. The block must lie wholly inside the picture, as nothing is clipped
// here.
std::uint32_t average(const std::vector<std::uint32_t>& rgb, int x0, int y0, int w, int h) {
  std::uint32_t sum[3] = {0, 0, 0};
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const std::uint32_t c = rgb[static_cast<std::size_t>(y * kWidth + x)];
      for (int k = 0; k < 3; ++k) sum[k] += (c >> (16 - 8 * k)) & 0xff;
    }
  const auto n = static_cast<std::uint32_t>(w * h);
  return ((sum[0] + n / 2) / n) << 16 | ((sum[1] + n / 2) / n) << 8 | (sum[2] + n / 2) / n;
}

}  // namespace

std::vector<std::uint32_t> build_icon() {
  const Palette pal = make_palette();
  const std::vector<std::uint32_t> sheet = to_rgb(build_sheet(), pal);
  const std::vector<std::uint32_t> lake = to_rgb(build_background(), pal);
  // Sends a single index through to_rgb, so flat colours get the same six-bit treatment as the
  // pixels taken from the pictures.
  auto colour_of = [&](std::uint8_t index) {
    Picture one;
    one.at(0, 0) = index;
    return to_rgb(one, pal)[0];
  };
  const std::uint32_t wall = colour_of(colour::kWall);
  const std::uint32_t growing = colour_of(colour::kGrowing);
  const std::uint32_t free = colour_of(colour::kFree);

  std::vector<std::uint32_t> icon(kIconGrid * kIconGrid, free);
  auto at = [&](int x, int y) -> std::uint32_t& {
    return icon[static_cast<std::size_t>(y * kIconGrid + x)];
  };
  // Sets one pixel on each of the four edges per step; the corners are simply written twice.
  for (int i = 0; i < kIconGrid; ++i) at(i, 0) = at(i, kLast) = at(0, i) = at(kLast, i) = wall;
  for (int y = 1; y < kLast; ++y) {
    at(kWallColumn, y) = wall;
    // Seven cells of 18 columns and fourteen of 14 rows cover x 180 to 305 and y 2 to 197, which
    // stays within the 320 x 200 background. Changing the strip constants must keep it so.
    for (int x = 1; x < kWallColumn; ++x)
      at(x, y) = average(lake, kStripLeft + (x - 1) * kStripCell,
                         kStripTop + (y - 1) * kStripCellHeight, kStripCell, kStripCellHeight);
  }
  for (int x = kGrowingFrom; x <= kGrowingTo; ++x) at(x, kGrowingRow) = growing;
  // The ball's first frame, as the sheet has it; its transparent corners leave the field.
  const Rect ball = layout::ball_frame(0);
  // Transparency can be told only from the palette index, so the indices are needed beside the
  // converted colours.
  const Picture sheet_indices = build_sheet();
  for (int dy = 0; dy < layout::kBallSize; ++dy)
    for (int dx = 0; dx < layout::kBallSize; ++dx)
      if (sheet_indices.at(ball.x1 + dx, ball.y1 + dy) != colour::kTransparent)
        at(kBallX + dx, kBallY + dy) =
            sheet[static_cast<std::size_t>((ball.y1 + dy) * kWidth + ball.x1 + dx)];
  return icon;
}

bool write_icons(const fs::path& dir, std::string* error) {
  const std::vector<std::uint32_t> icon = build_icon();
  // A size that is not a multiple of the grid would be cut down by the integer division below: 48
  // / 16 gives 3, but 40 / 16 would give 2.
  for (const int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const fs::path folder = dir / name / "apps";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
      if (error) *error = "cannot create " + folder.string() + ": " + ec.message();
      return false;
    }
    if (!png::write_rgb((folder / "quellix.png").string(), kIconGrid, kIconGrid, icon,
                        size / kIconGrid, error))
      return false;
  }
  return true;
}

// Creates no folder, so dir must exist. The loop has to come first and must include size 32,
// because favicon.ico is made from that file read back from disk.
bool write_web_icons(const fs::path& dir, std::string* error) {
  const std::vector<std::uint32_t> icon = build_icon();
  for (const int size : kWebIconSizes) {
    const fs::path file = dir / ("icon-" + std::to_string(size) + ".png");
    if (!png::write_rgb(file.string(), kIconGrid, kIconGrid, icon, size / kIconGrid, error))
      return false;
  }
  // An ICO file may hold a PNG as it is: a directory of one entry, then the picture.
  std::ifstream in(dir / "icon-32.png", std::ios::binary);
  // Stream buffer iterators copy the bytes unchanged, where formatted input would skip whitespace.
  const std::string picture{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string ico;
  // ICO numbers are stored low byte first: 0x0120 goes out as 20 01.
  auto le16 = [&](unsigned v) {
    ico += static_cast<char>(v & 0xff);
    ico += static_cast<char>((v >> 8) & 0xff);
  };
  auto le32 = [&](std::size_t v) {
    le16(static_cast<unsigned>(v & 0xffff));
    le16(static_cast<unsigned>((v >> 16) & 0xffff));
  };
  constexpr unsigned kIcoType = 1;
  // Six bytes of directory header and one 16-byte entry, so the picture starts at offset 22. A
  // second entry would move it.
  constexpr std::size_t kIcoHeader = 6 + 16;
  le16(0);
  le16(kIcoType);
  le16(1);
  ico += static_cast<char>(32);  // width
  ico += static_cast<char>(32);  // height
  ico += '\0';                   // no palette
  ico += '\0';
  le16(1);   // planes
  le16(32);  // bits a pixel
  le32(picture.size());
  le32(kIcoHeader);
  ico += picture;
  const fs::path file = dir / "favicon.ico";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << ico;
  out.close();
  // A PNG that could not be read back leaves picture empty and is reported here too.
  if (picture.empty() || !out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool write_icon_source(const fs::path& file, std::string* error) {
  std::ofstream out(file, std::ios::trunc);
  out << "// Written by mkassets: the program's icon, " << kIconGrid << " x " << kIconGrid
      << " pixels of 0xRRGGBB.\n";
  const std::vector<std::uint32_t> icon = build_icon();
  char text[16];
  for (std::size_t i = 0; i < icon.size(); ++i) {
    // Zero padding keeps the columns even: 255 becomes 0x0000ff. The line breaks after every
    // sixteenth value, one line to a grid row.
    std::snprintf(text, sizeof text, "0x%06x,", static_cast<unsigned>(icon[i]));
    out << text << ((i + 1) % kIconGrid == 0 ? "\n" : " ");
  }
  out.close();
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace quellix::assets
