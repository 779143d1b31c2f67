/*
 * Passes a frame's size and pixels to the PNG writer and returns its result and error text.
 */
#include "png_shots.h"

#include "png_writer.h"

namespace quellix::headless {

bool write_png_shot(const std::string& file, const pc::Frame& frame, int scale,
                    std::string& error) {
  return png::write_rgb(file, frame.width, frame.height, frame.rgb, scale, &error);
}

}  // namespace quellix::headless
