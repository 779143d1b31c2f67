// Screenshots of the game screen, for the player's own folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "machine.h"

namespace quellix::sdl {

// A screenshot shows the picture at the 4:3 shape a CRT gave it, four times 320 x 240, so that
// it looks like the window and not like a squashed 320 x 200.
inline constexpr int kScreenshotWidth = 1280;
inline constexpr int kScreenshotHeight = 960;

// The frame (either video mode) scaled to kScreenshotWidth x kScreenshotHeight, nearest
// neighbour: output pixel (x, y) shows frame pixel (x * w / 1280, y * h / 960), the same cells
// the window's scaler gives each pixel.
std::vector<std::uint32_t> scale_for_screenshot(const pc::Frame& frame);

// "quellix-2026-12-22-07-30-05.png" for that local time.
std::string screenshot_name(const std::tm& local);

// Writes the frame as a PNG into folder (made if missing), named by the local time; a second
// shot within the same second gets "-2", "-3", ... Returns the file written, or nullopt and why.
std::optional<std::filesystem::path> save_screenshot(const pc::Frame& frame,
                                                     const std::filesystem::path& folder,
                                                     const std::tm& local, std::string& error);

}  // namespace quellix::sdl
