// Animations as animated PNG files: each frame the part of the screen that changed, in full
// colour, compressed by libpng, delays in milliseconds. A viewer without animation shows the
// first frame as a plain PNG.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "indexed_picture.h"
#include "output_file.h"

namespace quellix::png {

class ApngWriter : public AnimationWriter {
 public:
  // Each pixel of the pictures becomes a block of scale x scale; every picture is width x height.
  ApngWriter(const std::string& path, int width, int height, int scale);

  std::uint32_t tick_us() const override { return 1000; }
  std::uint32_t max_ticks() const override { return 65535; }
  bool add(const AnimationFrame& frame) override;
  bool finish() override;

 private:
  bool chunk(const char* type, std::string_view data);
  bool fail(const std::string& what);

  OutputFile out_;
  int width_;
  int height_;
  int scale_;
  std::uint32_t frames_ = 0;
  std::uint32_t sequence_ = 0;
  long frame_count_at_ = -1;  // where acTL's frame count is, to fill in at the end
};

}  // namespace quellix::png
