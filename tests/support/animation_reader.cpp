/*
 * Turns an animation file back into the pictures a viewer would show, with one call of each per
 * frame, and sums up size, frames, time and looping. Both readers keep one canvas for the whole
 * file and paint each frame's rectangle onto it, so a picture includes what earlier frames left.
 * giflib reads a GIF whole; a PNG's chunks are walked here, and each frame is wrapped as a small
 * PNG for libpng. The first fault ends the reading with its reason in facts.error, while frames
 * already handed out stay counted.
 */
#include "animation_reader.h"

#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace quellix::testing {

AnimationFacts read_gif(const std::filesystem::path& file,
                        const std::function<void(const ShownFrame&)>& each) {
  AnimationFacts facts;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (!gif) {
    facts.error = GifErrorString(error);
    return facts;
  }
  // Decodes every frame into memory, which is what lets the loop below index SavedImages. On
  // failure the reason is read from gif before closing frees it.
  if (DGifSlurp(gif) == GIF_ERROR) {
    facts.error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return facts;
  }
  facts.width = gif->SWidth;
  facts.height = gif->SHeight;
  Picture shown{facts.width, facts.height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(facts.width * facts.height))};
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      // The length is compared first, so that memcmp stays inside the block. giflib keeps the
      // extensions that precede an image with that image, hence the search in each frame.
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0)
        facts.loops = true;
    }
    GraphicsControlBlock control{};
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_ERROR) {
      facts.error = "frame " + std::to_string(i) + " has no delay";
      break;
    }
    // The painting below just overwrites a rectangle, which is right only for frames that stay in
    // place and have no transparent colour; others would need the canvas restored or pixels
    // skipped.
    if (control.DisposalMode != DISPOSE_DO_NOT ||
        control.TransparentColor != NO_TRANSPARENT_COLOR) {
      facts.error = "frame " + std::to_string(i) + " is not drawn over the one before";
      break;
    }
    const GifImageDesc& d = image.ImageDesc;
    // A frame's own colour table goes before the file's shared one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map || d.Left + d.Width > facts.width || d.Top + d.Height > facts.height) {
      facts.error = "frame " + std::to_string(i) + " has no colours or lies outside";
      break;
    }
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const GifColorType c = map->Colors[image.RasterBits[y * d.Width + x]];
        shown.rgb[static_cast<std::size_t>((d.Top + y) * facts.width + d.Left + x)] =
            (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
      }
    // GIF delays are in hundredths of a second: a delay of 4 is 40000 us.
    const std::uint64_t length = static_cast<std::uint64_t>(control.DelayTime) * 10000;
    // The sum so far is this frame's start, so its own length is added only after the call: delays
    // of 4 and 6 start at 0 and 40000 and end at 100000.
    each(
        {&shown, facts.length_us, length, d.Left, d.Top, d.Width, d.Height, d.ColorMap != nullptr});
    facts.length_us += length;
    ++facts.frames;
  }
  DGifCloseFile(gif, &error);
  return facts;
}

namespace {

// PNG numbers have their high byte first. Each byte is widened before its shift, as 0x80 or more
// moved up 24 bits would not fit an int.
std::uint32_t get32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

void put32(std::string& to, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) to.push_back(static_cast<char>(v >> shift));
}

// The length counts the data alone, while the checksum covers type and data; an empty IEND is thus
// 12 bytes with a length of 0.
void put_chunk(std::string& to, const char* type, const std::string& data) {
  put32(to, static_cast<std::uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  to += body;
  put32(to, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                             static_cast<uInt>(body.size()))));
}

// A frame's compressed rows as a PNG of their own, decoded by libpng.
bool decode_frame(const std::string& header, std::uint32_t w, std::uint32_t h,
                  const std::string& data, std::vector<png_byte>& rgb) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  put32(ihdr, w);
  put32(ihdr, h);
  // The first eight bytes of the file's IHDR are its size, replaced here by the frame's; bit
  // depth, colour type and the rest carry over.
  ihdr += header.substr(8);
  put_chunk(png, "IHDR", ihdr);
  put_chunk(png, "IDAT", data);
  put_chunk(png, "IEND", "");
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
  // The format must be set between the two libpng calls: PNG_IMAGE_SIZE depends on it, and libpng
  // converts any colour type to these three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0 && image.width == w &&
         image.height == h;
}

}  // namespace

AnimationFacts read_apng(const std::filesystem::path& file,
                         const std::function<void(const ShownFrame&)>& each) {
  AnimationFacts facts;
  // A file that cannot be opened reads as no bytes at all and ends as "not a PNG".
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    facts.error = "not a PNG";
    return facts;
  }
  std::string header;
  std::uint32_t declared_frames = 0;
  std::uint32_t next_sequence = 0;
  Picture shown;
  std::string control;  // the fcTL of the frame being read
  std::string data;
  // A frame's data follow its fcTL in any number of chunks, so it is complete only when the next
  // fcTL or IEND arrives. Before the first fcTL there is nothing to finish.
  auto finish_frame = [&]() -> bool {
    if (control.empty()) return true;
    const auto* c = reinterpret_cast<const unsigned char*>(control.data());
    const std::uint32_t w = get32(c + 4), h = get32(c + 8), x = get32(c + 12), y = get32(c + 16);
    const unsigned num = (unsigned{c[20]} << 8) | c[21], den = (unsigned{c[22]} << 8) | c[23];
    std::vector<png_byte> rgb;
    // Bytes 24 and 25 are disposal and blending; 0 in both means stay in place and overwrite, the
    // same limit as for GIF. Refusing a zero denominator also guards the division below.
    if (c[24] != 0 || c[25] != 0 || den == 0 || x + w > static_cast<std::uint32_t>(facts.width) ||
        y + h > static_cast<std::uint32_t>(facts.height) ||
        !decode_frame(header, w, h, data, rgb)) {
      facts.error = "frame " + std::to_string(facts.frames) + " cannot be shown";
      return false;
    }
    for (std::uint32_t row = 0; row < h; ++row)
      for (std::uint32_t col = 0; col < w; ++col) {
        const png_byte* p = &rgb[(row * w + col) * 3];
        shown.rgb[(y + row) * static_cast<std::uint32_t>(facts.width) + x + col] =
            (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
      }
    // Multiplied before dividing, in 64 bits, to keep the fraction: 1/30 s gives 33333 us, the
    // remainder dropped.
    const std::uint64_t length = std::uint64_t{num} * 1000000 / den;
    each({&shown, facts.length_us, length, static_cast<int>(x), static_cast<int>(y),
          static_cast<int>(w), static_cast<int>(h), false});
    facts.length_us += length;
    ++facts.frames;
    control.clear();
    data.clear();
    return true;
  };
  // Twelve bytes are the smallest chunk: length, type and checksum around an empty body.
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = get32(b + at);
    if (at + 12 + length > bytes.size()) {
      facts.error = "a chunk runs past the end";
      return facts;
    }
    const std::string type = bytes.substr(at + 4, 4);
    const std::string body = bytes.substr(at + 8, length);
    if (get32(b + at + 8 + length) !=
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), length + 4)) {
      facts.error = type + " does not match its checksum";
      return facts;
    }
    at += 12 + length;
    const auto* p = reinterpret_cast<const unsigned char*>(body.data());
    if (type == "IHDR") {
      header = body;
      facts.width = static_cast<int>(get32(p));
      facts.height = static_cast<int>(get32(p + 4));
      shown = {facts.width, facts.height,
               std::vector<std::uint32_t>(static_cast<std::size_t>(facts.width * facts.height))};
    } else if (type == "acTL") {
      declared_frames = get32(p);
      facts.loops = get32(p + 4) == 0;
    } else if (type == "fcTL" || type == "fdAT") {
      // fcTL and fdAT share one count from 0, and IDAT has no number: a first fcTL is 0, the
      // second 1, its fdAT 2.
      if (get32(p) != next_sequence++) {
        facts.error = type + " out of sequence";
        return facts;
      }
      if (type == "fcTL") {
        if (!finish_frame()) return facts;
        control = body;
      } else {
        // Without its sequence number an fdAT holds the same compressed rows as an IDAT, so both
        // gather in data.
        data += body.substr(4);
      }
    } else if (type == "IDAT") {
      data += body;
    } else if (type == "IEND") {
      if (!finish_frame()) return facts;
    }
  }
  // Also catches a file cut between chunks before IEND: its last frame is never finished, so three
  // declared frames count as two.
  if (facts.error.empty() && declared_frames != static_cast<std::uint32_t>(facts.frames))
    facts.error = "acTL says " + std::to_string(declared_frames) + " frames, the file has " +
                  std::to_string(facts.frames);
  return facts;
}

}  // namespace quellix::testing
