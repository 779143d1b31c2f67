#include "gif_writer.h"

#include <gif_lib.h>

#include <vector>

namespace quellix::png {

namespace {

int write_out(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* file = static_cast<std::FILE*>(gif->UserData);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(count), file));
}

struct ColourMap {
  ColorMapObject* map;
  explicit ColourMap(const std::array<std::uint32_t, 256>& palette)
      : map(GifMakeMapObject(256, nullptr)) {
    if (!map) return;
    for (int i = 0; i < 256; ++i) {
      const std::uint32_t c = palette[static_cast<std::size_t>(i)];
      map->Colors[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                        static_cast<GifByteType>(c)};
    }
  }
  ~ColourMap() { GifFreeMapObject(map); }
  ColourMap(const ColourMap&) = delete;
  ColourMap& operator=(const ColourMap&) = delete;
};

}  // namespace

struct GifWriter::Gif {
  GifFileType* file = nullptr;
  // Closing writes the GIF's end; a writer given up still closes, into the temporary that goes.
  ~Gif() {
    if (file) EGifCloseFile(file, nullptr);
  }
};

GifWriter::GifWriter(const std::string& path, int width, int height, int scale)
    : out_(path), width_(width), height_(height), scale_(scale), gif_(std::make_unique<Gif>()) {
  if (!out_.file()) {
    error_ = out_.error();
    return;
  }
  int gif_error = 0;
  gif_->file = EGifOpen(out_.file(), write_out, &gif_error);
  if (!gif_->file) fail(gif_error);
}

GifWriter::~GifWriter() = default;

bool GifWriter::fail(int gif_error) {
  if (error_.empty()) {
    const char* text = GifErrorString(gif_error);
    error_ = text ? text : "the GIF could not be written";
  }
  return false;
}

bool GifWriter::start(const IndexedPicture& first) {
  global_ = first.palette;
  GifFileType* gif = gif_->file;
  EGifSetGifVersion(gif, true);
  const ColourMap global(global_);
  if (!global.map) return fail(E_GIF_ERR_NOT_ENOUGH_MEM);
  if (EGifPutScreenDesc(gif, width_ * scale_, height_ * scale_, 8, 0, global.map) == GIF_ERROR)
    return fail(gif->Error);
  // Shown again and again, as a moment to show is watched.
  static const GifByteType kLoop[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kForever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, sizeof kForever, kForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif) == GIF_ERROR)
    return fail(gif->Error);
  started_ = true;
  return true;
}

bool GifWriter::add(const AnimationFrame& frame) {
  if (!gif_->file) return false;
  const IndexedPicture& picture = *frame.picture;
  if (picture.width != width_ || picture.height != height_) {
    error_ = "a frame of another size";
    return false;
  }
  if (!started_ && !start(picture)) return false;
  GifFileType* gif = gif_->file;

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = static_cast<int>(frame.ticks);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const auto length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
      GIF_ERROR)
    return fail(gif->Error);

  // A frame that changes nothing (the rest of a long one) still needs a pixel.
  Area area = frame.changed;
  if (area.width <= 0 || area.height <= 0) area = {0, 0, 1, 1};
  // A new palette colours the whole screen anew, so such a frame is whole (the caller sees to
  // that) and carries its own table.
  std::unique_ptr<ColourMap> local;
  if (picture.palette != global_) {
    local = std::make_unique<ColourMap>(picture.palette);
    if (!local->map) return fail(E_GIF_ERR_NOT_ENOUGH_MEM);
  }
  // giflib keeps a copy of a frame's own table until the next frame brings one, but a next
  // frame without one forgets it unfreed (5.2.1, Debian 12's): let it go here first, which a
  // giflib that frees it itself is none the worse for.
  if (!local && gif->Image.ColorMap) {
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
  }
  if (EGifPutImageDesc(gif, area.x * scale_, area.y * scale_, area.width * scale_,
                       area.height * scale_, false, local ? local->map : nullptr) == GIF_ERROR)
    return fail(gif->Error);
  std::vector<GifPixelType> line(static_cast<std::size_t>(area.width * scale_));
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::uint8_t* row = &picture.pixels[static_cast<std::size_t>(y * width_ + area.x)];
    for (int x = 0; x < area.width; ++x)
      for (int s = 0; s < scale_; ++s) line[static_cast<std::size_t>(x * scale_ + s)] = row[x];
    for (int s = 0; s < scale_; ++s)
      if (EGifPutLine(gif, line.data(), static_cast<int>(line.size())) == GIF_ERROR)
        return fail(gif->Error);
  }
  return true;
}

bool GifWriter::finish() {
  if (!gif_->file || !started_) {
    if (error_.empty()) error_ = "no frames";
    return false;
  }
  int gif_error = 0;
  const int closed = EGifCloseFile(gif_->file, &gif_error);
  gif_->file = nullptr;
  if (closed == GIF_ERROR) return fail(gif_error);
  if (!out_.commit()) {
    error_ = out_.error();
    return false;
  }
  return true;
}

}  // namespace quellix::png
