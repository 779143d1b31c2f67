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

// Appends events. The clock the machine was given (each answer of now_us, the end) is kept to
// the microsecond, as the difference from the one before; the clock at which calls returned,
// which only says when a moment of machine time came, is kept in units of call_clock_us (rounded
// down), as the difference from the call before.
class EventWriter {
 public:
  explicit EventWriter(std::uint32_t call_clock_us = 1) : unit_(call_clock_us) {}
  void now(std::uint64_t clock) { exact(Event::kNow, clock); }
  void returned(Event call, std::uint64_t clock);
  void key(std::uint8_t byte);
  void mouse(std::uint16_t buttons, std::uint16_t x, std::uint16_t y);
  void end(std::uint64_t clock, int status);
  void finish() { bytes_.push_back(static_cast<char>(Event::kFinish)); }

  std::string& bytes() { return bytes_; }

 private:
  void exact(Event event, std::uint64_t clock);
  void varint(std::uint64_t value);
  void difference(std::uint64_t from, std::uint64_t to);

  std::uint32_t unit_;
  std::string bytes_;
  std::uint64_t exact_ = 0;
  std::uint64_t calls_ = 0;  // in units
};

// One decoded event.
struct Decoded {
  Event event = Event::kFinish;
  std::uint64_t clock = 0;  // kNow, kEnd: exact; kPoll, kWait, kIdle: rounded down to the unit
  std::uint8_t byte = 0;    // kKey
  std::uint16_t buttons = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  int status = 0;  // kEnd
};

// Reads events back. A malformed event leaves the reader at it and returns nullopt.
class EventReader {
 public:
  EventReader(std::string_view bytes, std::uint32_t call_clock_us)
      : bytes_(bytes), unit_(call_clock_us) {}

  std::optional<Decoded> next();
  bool at_end() const { return at_ == bytes_.size(); }
  std::size_t offset() const { return at_; }
  // The latest clock either way, in microseconds.
  std::uint64_t clock() const;

 private:
  // Each false for a malformed number, which leaves the value unspecified. Not optionals: the
  // reader runs for every call into the machine a replay makes, and a returned optional went
  // through memory in a way the processor could not forward at once.
  bool varint(std::uint64_t& value);
  bool step(std::uint64_t from, std::uint64_t& to);

  std::string_view bytes_;
  std::uint32_t unit_;
  std::size_t at_ = 0;
  std::uint64_t exact_ = 0;
  std::uint64_t calls_ = 0;  // in units
};

}  // namespace quellix::replay
