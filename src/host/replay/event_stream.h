// The recorded stream: what the machine asked of its host and what the host delivered, one
// event after another in the order they happened. docs/replay.md describes the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quellix::replay {

enum class Event : std::uint8_t {
  kNow = 1,     // now_us answered: clock delta
  kPoll = 2,    // poll returned: clock delta
  kWait = 3,    // wait_until returned: clock delta
  kIdle = 4,    // idle returned: clock delta
  kKey = 5,     // a keyboard byte
  kMouse = 6,   // the mouse changed: buttons, x, y
  kEnd = 7,     // the host ended the program in the middle of a call: clock delta, status
  kFinish = 8,  // the program ended by itself
};

// Appends events, each clock as the signed difference from the clock before it.
class EventWriter {
 public:
  void now(std::uint64_t clock) { timed(Event::kNow, clock); }
  void returned(Event call, std::uint64_t clock) { timed(call, clock); }
  void key(std::uint8_t byte);
  void mouse(std::uint16_t buttons, std::uint16_t x, std::uint16_t y);
  void end(std::uint64_t clock, int status);
  void finish() { bytes_.push_back(static_cast<char>(Event::kFinish)); }

  std::string& bytes() { return bytes_; }

 private:
  void timed(Event event, std::uint64_t clock);
  void varint(std::uint64_t value);

  std::string bytes_;
  std::uint64_t clock_ = 0;
};

// One decoded event.
struct Decoded {
  Event event = Event::kFinish;
  std::uint64_t clock = 0;  // the clock after it (every event carries the clock on)
  std::uint8_t byte = 0;    // kKey
  std::uint16_t buttons = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  int status = 0;  // kEnd
};

// Reads events back. A malformed event leaves the reader at it and returns nullopt.
class EventReader {
 public:
  explicit EventReader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<Decoded> next();
  bool at_end() const { return at_ == bytes_.size(); }
  std::size_t offset() const { return at_; }
  std::uint64_t clock() const { return clock_; }

 private:
  std::optional<std::uint64_t> varint();
  std::optional<std::uint64_t> clock_step();

  std::string_view bytes_;
  std::size_t at_ = 0;
  std::uint64_t clock_ = 0;
};

}  // namespace quellix::replay
