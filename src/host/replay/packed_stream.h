// The recorded stream, unpacked a little at a time as a reader comes to it: a recording from
// somebody else may claim any length, and what it costs to read must not follow the claim. The
// unpacked bytes are held only from where the slowest reader stands to where the fastest has
// read, so a game of hours and a file that unpacks to a mountain of zeros cost the same room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "event_stream.h"

namespace quellix::replay {

// A file whose stream unpacks to more than this is not a recording: it is more than a year of
// the title screen would take, and reading it through must stay a matter of seconds.
inline constexpr std::uint64_t kMaxStreamBytes = std::uint64_t{1} << 30;
// No call into the machine delivers more input than this; the window a reader looks ahead
// through is bounded by it (docs/replay.md).
inline constexpr std::size_t kMaxInputAtOnce = std::size_t{1} << 20;

class PackedStream final : public EventBytes {
 public:
  enum class State {
    kGoing,       // more may come
    kEnded,       // the compressed stream ended as it should (stray() says what follows it)
    kStopsShort,  // the compressed bytes ran out before the stream's end: the file is cut off
    kBroken,      // the compressed bytes are not a stream
    kTooMuch,     // it unpacks to more than kMaxStreamBytes
    kTooWide,     // a reader looked further ahead than a checked stream ever needs
  };

  // packed must outlive this.
  explicit PackedStream(std::string_view packed);
  ~PackedStream() override;
  PackedStream(const PackedStream&) = delete;
  PackedStream& operator=(const PackedStream&) = delete;

  bool more() override;
  // No reader needs the bytes before offset any more: their room may be used again.
  void release(std::uint64_t offset) {
    if (offset > released_) released_ = offset;
  }

  State state() const { return state_; }
  // Compressed bytes after the stream's end.
  std::size_t stray() const { return stray_; }

 private:
  struct Inflater;
  Inflater* z_;
  std::string held_bytes_;
  std::uint64_t released_ = 0;
  std::uint64_t unpacked_ = 0;
  std::size_t stray_ = 0;
  State state_ = State::kGoing;
};

}  // namespace quellix::replay
