// Animations as GIF files (giflib): the game's 256 colours are the GIF's own palette, each frame
// only the part of the screen that changed, delays in hundredths of a second.
#pragma once

#include <memory>
#include <string>

#include "indexed_picture.h"
#include "output_file.h"

namespace quellix::png {

class GifWriter : public AnimationWriter {
 public:
  // Each pixel of the pictures becomes a block of scale x scale; every picture is width x height.
  GifWriter(const std::string& path, int width, int height, int scale);
  ~GifWriter() override;

  std::uint32_t tick_us() const override { return 10000; }
  std::uint32_t max_ticks() const override { return 65535; }
  bool add(const AnimationFrame& frame) override;
  bool finish() override;

 private:
  bool start(const IndexedPicture& first);
  bool fail(int gif_error);

  OutputFile out_;
  int width_;
  int height_;
  int scale_;
  struct Gif;
  std::unique_ptr<Gif> gif_;
  std::array<std::uint32_t, 256> global_{};
  bool started_ = false;
};

}  // namespace quellix::png
