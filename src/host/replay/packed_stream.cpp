#include "packed_stream.h"

#include <zlib.h>

namespace quellix::replay {

namespace {

// Unpacked at a time; also how much room released bytes may take before it is used again.
constexpr std::size_t kChunk = 64 * 1024;
// The most held at once: a reader's look ahead past one call's input, the event it ends at,
// and what is unpacked and released around them. A checked stream never needs more.
constexpr std::size_t kMaxHeld = kMaxInputAtOnce + 4 * kChunk;

}  // namespace

struct PackedStream::Inflater {
  z_stream z{};
  bool open = false;
};

PackedStream::PackedStream(std::string_view packed) : z_(new Inflater) {
  z_->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z_->z.avail_in = static_cast<uInt>(packed.size());
  if (inflateInit(&z_->z) == Z_OK) {
    z_->open = true;
  } else {
    state_ = State::kBroken;
  }
}

PackedStream::~PackedStream() {
  if (z_->open) inflateEnd(&z_->z);
  delete z_;
}

bool PackedStream::more() {
  if (state_ != State::kGoing) return false;
  // What no reader needs any more makes room first, a chunk or more at a time so that the
  // bytes still held move seldom.
  if (released_ - begin_ >= kChunk) {
    held_bytes_.erase(0, static_cast<std::size_t>(released_ - begin_));
    begin_ = released_;
  }
  if (held_bytes_.size() + kChunk > kMaxHeld) {
    state_ = State::kTooWide;
    return false;
  }
  // The room for the most ever held, taken once: held bytes then never move but to make room.
  if (held_bytes_.capacity() < kMaxHeld) held_bytes_.reserve(kMaxHeld);
  z_stream& z = z_->z;
  unsigned char out[kChunk];
  std::size_t produced = 0;
  while (produced == 0 && state_ == State::kGoing) {
    z.next_out = out;
    z.avail_out = sizeof out;
    const uInt had_in = z.avail_in;
    const int result = inflate(&z, Z_NO_FLUSH);
    produced = sizeof out - z.avail_out;
    if (result == Z_STREAM_END) {
      state_ = State::kEnded;
      stray_ = z.avail_in;
    } else if (result == Z_OK || result == Z_BUF_ERROR) {
      // Every compressed byte used and nothing more to come of them: the file stops here.
      if (produced == 0 && (z.avail_in == 0 || z.avail_in == had_in)) state_ = State::kStopsShort;
    } else {
      state_ = State::kBroken;
    }
  }
  if (state_ == State::kBroken) return false;
  unpacked_ += produced;
  if (unpacked_ > kMaxStreamBytes) {
    state_ = State::kTooMuch;
    return false;
  }
  held_bytes_.append(reinterpret_cast<const char*>(out), produced);
  held_ = held_bytes_;
  return produced > 0;
}

}  // namespace quellix::replay
