// A script's shot in the page. There is no disk to write a PNG to, so the picture stays with
// the page under its file name, at the frame's own size with the scale it asked for beside it.
#include "page_bridge.h"
#include "png_writer.h"

namespace quellix::png {

bool write_rgb(const std::string& path, int width, int height,
               const std::vector<std::uint32_t>& rgb, int scale, std::string* error) {
  static_cast<void>(error);
  pc::Frame frame;
  frame.width = width;
  frame.height = height;
  frame.rgb = rgb;
  web::keep_shot(path, frame, scale);
  return true;
}

}  // namespace quellix::png
