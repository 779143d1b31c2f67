// The recorded stream: what the machine asked of its host and what the host delivered, one
// event after another in the order they happened. docs/replay.md describes the bytes.
#pragma once

#include <algorithm>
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
  // The clock of the last call written, as written: in whole units.
  std::uint64_t call_clock() const { return calls_ * unit_; }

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

// Where a reader's bytes come from when the stream is not in memory whole: the stretch of it
// held at the moment, from begin() on, which more() lengthens (and may move).
class EventBytes {
 public:
  virtual ~EventBytes() = default;
  std::string_view held() const { return held_; }
  std::uint64_t begin() const { return begin_; }
  // Holds more of the stream; false at its end, or where no more can be had.
  virtual bool more() = 0;

 protected:
  std::string_view held_;
  std::uint64_t begin_ = 0;
};

// No clock in a recording lies past a year, in either count, measured in microseconds.
inline constexpr std::uint64_t kYearUs = 366ULL * 24 * 3600 * 1000000;

// A call read ahead of the reader, not yet taken: the clock's count past it (kNow: exact
// microseconds; kPoll, kWait, kIdle: whole units) and the bytes it takes, 0 where the event at the
// reader is not that call, whole in what is held and well formed.
struct CallAhead {
  std::uint64_t count = 0;
  std::uint64_t length = 0;
};

// Reads events back. A malformed event leaves the reader at it and returns nullopt. Copies of a
// reader over the same EventBytes read on independently (a look ahead), from the bytes that
// source still holds.
class EventReader {
 public:
  EventReader(std::string_view bytes, std::uint32_t call_clock_us)
      : fixed_(bytes), unit_(call_clock_us), call_limit_(kYearUs / call_clock_us) {}
  EventReader(EventBytes& source, std::uint32_t call_clock_us)
      : source_(&source), unit_(call_clock_us), call_limit_(kYearUs / call_clock_us) {}

  std::optional<Decoded> next() {
    if (step() == kNoEvent) return std::nullopt;
    return last_;
  }
  // The same without the copy, for a reader that walks a whole stream: the next event's kind,
  // the event itself in last() (until the reader moves again); kNoEvent where next() gives
  // nothing.
  static constexpr Event kNoEvent = Event{0};
  Event step();
  const Decoded& last() const { return last_; }
  // For a reader that checks a whole stream: reads on, as step() would, through whole calls and
  // the input before each, and stops before anything else (the run's end, an event malformed or
  // near the end of what is held, input that would take more than most_input bytes from
  // input_from). The counts stay in registers meanwhile, which makes it several times as fast.
  // input_from: where the input of the call to come began; returns where it begins now.
  std::uint64_t skim(std::uint64_t input_from, std::uint64_t most_input);
  bool at_end() const;
  // After next() gave nothing: the bytes ended inside an event, rather than the event being
  // malformed (the difference a cut-off file makes).
  bool stopped_inside() const { return inside_; }
  std::uint64_t offset() const { return at_; }
  // The latest clock either way, in microseconds.
  std::uint64_t clock() const { return std::max(exact_, calls_ * unit_); }

  // Nearly every call of a replay has no input before it: the player looks for that call alone,
  // with the reader's counts held in registers, and takes it once its clock has been shown to
  // whoever watches. Anything else (input, the host's end, bytes not yet unpacked) is left to
  // next(). call is kNow, kPoll, kWait or kIdle.
  CallAhead peek_call(Event call) const;
  // In microseconds, the clock a call read ahead ends at.
  std::uint64_t clock_of(Event call, const CallAhead& ahead) const {
    return call == Event::kNow ? ahead.count : ahead.count * unit_;
  }
  // Moves past a call peek_call found (length not 0), as next() would have.
  void take(Event call, const CallAhead& ahead) {
    at_ += ahead.length;
    (call == Event::kNow ? exact_ : calls_) = ahead.count;
  }

 private:
  enum class Take { kOk, kShort, kBad };
  // The bytes the reader can see, and the stream offset of the first.
  std::string_view held() const { return source_ ? source_->held() : fixed_; }
  std::uint64_t begin() const { return source_ ? source_->begin() : 0; }
  bool more() const { return source_ && source_->more(); }
  // at is not the end; kBounded: the bytes may end inside the event.
  template <bool kBounded>
  Take decode(const unsigned char*& at, const unsigned char* end);

  std::string_view fixed_;
  EventBytes* source_ = nullptr;
  std::uint32_t unit_;
  std::uint64_t call_limit_;  // a year, in units
  std::uint64_t at_ = 0;
  std::uint64_t exact_ = 0;
  std::uint64_t calls_ = 0;  // in units
  bool inside_ = false;
  Decoded last_;
};

}  // namespace quellix::replay
