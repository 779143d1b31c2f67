/*
 * Enlarges a picture by repeating its pixels into a packed RGB buffer, then hands that to libpng's
 * simplified API, which writes the whole file in one call.
 */
#include "png_writer.h"

#include <png.h>

#include <cstring>

namespace quellix::png {

bool write_rgb(const std::string& path, int width, int height,
               const std::vector<std::uint32_t>& rgb, int scale, std::string* error) {
  // The count must match exactly, since the loops below index rgb without another check.
  if (scale < 1 || width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    if (error) *error = "bad picture size";
    return false;
  }
  const int out_w = width * scale;
  const int out_h = height * scale;
  std::vector<png_byte> pixels(static_cast<std::size_t>(out_w) * static_cast<std::size_t>(out_h) *
                               3);
  for (int y = 0; y < out_h; ++y) {
    for (int x = 0; x < out_w; ++x) {
      // Whole-number division repeats each source pixel: at scale 3, output columns 3 to 5 all
      // read source column 1.
      const std::uint32_t c = rgb[static_cast<std::size_t>((y / scale) * width + x / scale)];
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(out_w) +
                             static_cast<std::size_t>(x);
      png_byte* p = &pixels[at * 3];
      p[0] = static_cast<png_byte>(c >> 16);
      p[1] = static_cast<png_byte>(c >> 8);
      p[2] = static_cast<png_byte>(c);
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(out_w);
  image.height = static_cast<png_uint_32>(out_h);
  image.format = PNG_FORMAT_RGB;
  // Rows lie end to end without padding, so the stride is out_w * 3; RGB needs no colormap, hence
  // the last nullptr.
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), out_w * 3, nullptr)) {
    if (error) *error = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace quellix::png
