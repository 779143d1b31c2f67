#include "apng_writer.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace quellix::png {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void put32(std::string& to, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) to.push_back(static_cast<char>(v >> shift));
}
void put16(std::string& to, std::uint32_t v) {
  to.push_back(static_cast<char>(v >> 8));
  to.push_back(static_cast<char>(v));
}
std::uint32_t get32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

std::uint32_t chunk_crc(const char* type, std::string_view data) {
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  // zlib takes a length in uInt, and a frame's data is far below that; an empty chunk must not
  // pass it no bytes at all, which asks it for the starting value instead.
  if (!data.empty())
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  return static_cast<std::uint32_t>(crc);
}

// One frame's pixels as libpng writes a PNG of them: its IHDR and the compressed data of its
// IDAT chunks, run together.
struct Encoded {
  std::string header;
  std::string data;
  std::string error;
};

Encoded encode(const IndexedPicture& picture, const Area& area, int scale) {
  Encoded result;
  const int w = area.width * scale;
  const int h = area.height * scale;
  std::vector<png_byte> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row =
        &picture.pixels[static_cast<std::size_t>((area.y + y / scale) * picture.width + area.x)];
    png_byte* out = &rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3];
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = picture.palette[row[x / scale]];
      out[x * 3] = static_cast<png_byte>(c >> 16);
      out[x * 3 + 1] = static_cast<png_byte>(c >> 8);
      out[x * 3 + 2] = static_cast<png_byte>(c);
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  // A stretch of play is thousands of frames; libpng's careful search for the best filter costs
  // several times the compression it wins.
  image.flags = PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), w * 3, nullptr)) {
    result.error = image.message;
    png_image_free(&image);
    return result;
  }
  std::vector<unsigned char> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), w * 3, nullptr)) {
    result.error = image.message;
    png_image_free(&image);
    return result;
  }
  for (std::size_t at = sizeof kSignature; at + 12 <= size;) {
    const std::uint32_t length = get32(&bytes[at]);
    const char* type = reinterpret_cast<const char*>(&bytes[at + 4]);
    const char* data = type + 4;
    if (std::memcmp(type, "IHDR", 4) == 0) result.header.assign(data, length);
    if (std::memcmp(type, "IDAT", 4) == 0) result.data.append(data, length);
    at += 12 + length;
  }
  return result;
}

}  // namespace

ApngWriter::ApngWriter(const std::string& path, int width, int height, int scale)
    : out_(path), width_(width), height_(height), scale_(scale) {
  if (!out_.file()) error_ = out_.error();
}

bool ApngWriter::fail(const std::string& what) {
  if (error_.empty()) error_ = what;
  return false;
}

bool ApngWriter::chunk(const char* type, std::string_view data) {
  std::string bytes;
  put32(bytes, static_cast<std::uint32_t>(data.size()));
  bytes.append(type, 4);
  bytes.append(data);
  put32(bytes, chunk_crc(type, data));
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_.file()) != bytes.size())
    return fail(std::strerror(errno));
  return true;
}

bool ApngWriter::add(const AnimationFrame& frame) {
  if (!out_.file()) return false;
  const IndexedPicture& picture = *frame.picture;
  if (picture.width != width_ || picture.height != height_) return fail("a frame of another size");
  // A frame that changes nothing (the rest of a long one) still needs a pixel.
  Area area = frame.changed;
  if (area.width <= 0 || area.height <= 0) area = {0, 0, 1, 1};
  // The first frame is the PNG's own picture too, so it is always whole.
  if (frames_ == 0) area = {0, 0, width_, height_};
  const Encoded encoded = encode(picture, area, scale_);
  if (!encoded.error.empty()) return fail(encoded.error);

  if (frames_ == 0) {
    if (std::fwrite(kSignature, 1, sizeof kSignature, out_.file()) != sizeof kSignature ||
        !chunk("IHDR", encoded.header))
      return fail(std::strerror(errno));
    frame_count_at_ = std::ftell(out_.file()) + 8;
    std::string control;
    put32(control, 0);  // frames, filled in at the end
    put32(control, 0);  // played again and again
    if (!chunk("acTL", control)) return false;
  }
  std::string control;
  put32(control, sequence_++);
  put32(control, static_cast<std::uint32_t>(area.width * scale_));
  put32(control, static_cast<std::uint32_t>(area.height * scale_));
  put32(control, static_cast<std::uint32_t>(area.x * scale_));
  put32(control, static_cast<std::uint32_t>(area.y * scale_));
  put16(control, frame.ticks);
  put16(control, 1000);
  control.push_back(0);  // the frame stays as it is when the next comes
  control.push_back(0);  // and replaces what lay beneath it
  if (!chunk("fcTL", control)) return false;
  if (frames_ == 0) {
    if (!chunk("IDAT", encoded.data)) return false;
  } else {
    std::string data;
    put32(data, sequence_++);
    data += encoded.data;
    if (!chunk("fdAT", data)) return false;
  }
  ++frames_;
  return true;
}

bool ApngWriter::finish() {
  if (!out_.file()) return false;
  if (frames_ == 0) return fail("no frames");
  if (!chunk("IEND", {})) return false;
  std::string count;
  put32(count, frames_);
  put32(count, 0);
  std::string crc;
  put32(crc, chunk_crc("acTL", count));
  if (std::fseek(out_.file(), frame_count_at_, SEEK_SET) != 0 ||
      std::fwrite(count.data(), 1, count.size(), out_.file()) != count.size() ||
      std::fwrite(crc.data(), 1, crc.size(), out_.file()) != crc.size())
    return fail(std::strerror(errno));
  if (!out_.commit()) return fail(out_.error());
  return true;
}

}  // namespace quellix::png
