// A script's shots as PNG files: the headless program's way of keeping them.
#pragma once

#include <string>

#include "machine.h"

namespace quellix::headless {

// Writes frame to file, each pixel a block of scale x scale (a ShotKeeper, runner.h).
bool write_png_shot(const std::string& file, const pc::Frame& frame, int scale, std::string& error);

}  // namespace quellix::headless
