// Writes a frame of the machine's display as a PNG picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quellix::png {

// rgb holds width * height pixels of 0xRRGGBB, row by row. Each pixel becomes a block of
// scale x scale. Returns false, with a reason in *error, when the file cannot be written.
bool write_rgb(const std::string& path, int width, int height,
               const std::vector<std::uint32_t>& rgb, int scale, std::string* error);

}  // namespace quellix::png
