// Reading back the animations a replay wrote, GIF (giflib) and animated PNG (chunks read here,
// each frame's pixels by libpng), as the pictures a viewer would show and for how long.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "screen_picture.h"

namespace quellix::testing {

struct ShownFrame {
  const Picture* shown = nullptr;  // the whole picture once this frame is drawn
  std::uint64_t start_us = 0;      // from the animation's start
  std::uint64_t length_us = 0;
  int x = 0, y = 0, width = 0, height = 0;  // the part this frame drew
  bool own_palette = false;                 // a GIF frame with a local colour table
};

struct AnimationFacts {
  int width = 0;
  int height = 0;
  int frames = 0;
  std::uint64_t length_us = 0;
  bool loops = false;  // played again and again
  std::string error;   // empty when the file read well
};

// Calls each for every frame in turn; the picture it is given lives until the next call.
AnimationFacts read_gif(const std::filesystem::path& file,
                        const std::function<void(const ShownFrame&)>& each);
AnimationFacts read_apng(const std::filesystem::path& file,
                         const std::function<void(const ShownFrame&)>& each);

}  // namespace quellix::testing
