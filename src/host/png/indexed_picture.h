// A picture as the VGA keeps it: one palette index a pixel and the 256 colours they stand for.
// The animations are written from these, so that a GIF gets the game's own palette.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quellix::png {

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;          // width * height, row by row
  std::array<std::uint32_t, 256> palette{};  // 0xRRGGBB
  bool operator==(const IndexedPicture&) const = default;
};

// A part of a picture, in its pixels.
struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Area&) const = default;
};

// One frame for an animation writer: the picture as it is now, the part of it that differs
// from the frame before (the whole picture for the first frame or a new palette), and how long
// it stays, in the writer's ticks.
struct AnimationFrame {
  const IndexedPicture* picture = nullptr;
  Area changed;
  std::uint32_t ticks = 0;
};

// What the GIF and APNG writers share: frames go to the file as they come, never kept.
class AnimationWriter {
 public:
  virtual ~AnimationWriter() = default;
  // The length of a tick in microseconds, and the most a frame can last in ticks.
  virtual std::uint32_t tick_us() const = 0;
  virtual std::uint32_t max_ticks() const = 0;
  // False, with error(), when the file could not be written.
  virtual bool add(const AnimationFrame& frame) = 0;
  // Ends the file and gives it its name; false when anything failed. A writer destroyed
  // without it leaves no file.
  virtual bool finish() = 0;
  const std::string& error() const { return error_; }

 protected:
  std::string error_;
};

}  // namespace quellix::png
