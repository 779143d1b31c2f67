// The program's icon: a corner of the playfield in the game's own art. On the left a captured
// strip shows the lake at dusk, shrunk; a wall closes it off; on the right a ball flies in the
// dark field over a wall still growing. It is drawn on a 16 x 16 grid so that every size the
// desktop asks for (16 to 256) is a whole multiple of it and stays sharp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quellix::assets {

inline constexpr int kIconGrid = 16;
// The sizes a desktop's icon theme holds, in pixels; each a multiple of the grid.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// kIconGrid * kIconGrid pixels of 0xRRGGBB, row by row.
std::vector<std::uint32_t> build_icon();

// DIR/NxN/apps/quellix.png for every size, the layout of an icon theme.
bool write_icons(const std::filesystem::path& dir, std::string* error);

// The sizes the web page's manifest and tab ask for: the tab's icon, and the two an installed
// page's launcher and splash screen take.
inline constexpr int kWebIconSizes[] = {32, 192, 512};
// DIR/icon-N.png for every web size, and DIR/favicon.ico holding the 32 px one, for whatever
// asks the server for that file by its old name.
bool write_web_icons(const std::filesystem::path& dir, std::string* error);

// The grid as C++ array elements (0xRRGGBB values), for the window's icon compiled into the
// desktop program.
bool write_icon_source(const std::filesystem::path& file, std::string* error);

}  // namespace quellix::assets
