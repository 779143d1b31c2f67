// The recorded stream read back three ways: event by event (step, next), as the check walks a
// whole file (skim through the calls, step at whatever stops it), and as the player takes a call
// with nothing before it (peek_call, take). They must agree on every event and on where and how
// reading stops, whether an event lies far from the end of the bytes held (no look at the end
// inside it) or across it, with the bytes handed over a few at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "event_stream.h"

namespace quellix::testing {
namespace {

using replay::CallAhead;
using replay::Event;
using replay::EventReader;
using replay::kYearUs;

// A number as the stream keeps it, seven bits a byte, low bits first; padded to at least
// `bytes` bytes with empty continuations, which a reader must take as the same number.
std::string varint(std::uint64_t value, std::size_t bytes = 1) {
  std::string out;
  while (value >= 0x80 || out.size() + 1 < bytes) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
  return out;
}
std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::string kind(Event e) { return std::string(1, static_cast<char>(e)); }
std::string now(std::int64_t step, std::size_t bytes = 1) {
  return kind(Event::kNow) + varint(zigzag(step), bytes);
}
std::string call(Event e, std::int64_t step, std::size_t bytes = 1) {
  return kind(e) + varint(zigzag(step), bytes);
}
std::string key(std::uint8_t byte) { return kind(Event::kKey) + std::string(1, char(byte)); }
std::string mouse(std::uint64_t buttons, std::uint64_t x, std::uint64_t y) {
  return kind(Event::kMouse) + std::string(1, static_cast<char>(buttons)) + varint(x) + varint(y);
}

// Hands the stream over `chunk` bytes at a time, all of it kept.
class Trickle final : public replay::EventBytes {
 public:
  Trickle(std::string bytes, std::size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}
  bool more() override {
    if (shown_ == bytes_.size()) return false;
    shown_ = std::min(bytes_.size(), shown_ + chunk_);
    held_ = std::string_view(bytes_).substr(0, shown_);
    return true;
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t shown_ = 0;
};

struct Read {
  std::vector<std::string> events;  // kind and clock of each, in order
  std::uint64_t stop = 0;           // where reading stopped
  bool inside = false;              // stopped inside an event rather than at a bad one
  std::uint64_t clock = 0;
  std::uint64_t calls_end = 0;  // where the last call read ended: the next call's input begins
  bool operator==(const Read&) const = default;
};

bool is_call(Event e) { return e != Event::kKey && e != Event::kMouse; }

std::string seen(Event e, std::uint64_t clock) {
  return std::to_string(static_cast<int>(e)) + "@" + std::to_string(clock);
}

Read by_step(EventReader reader) {
  Read read;
  for (;;) {
    const Event e = reader.step();
    if (e == EventReader::kNoEvent) break;
    read.events.push_back(seen(e, reader.last().clock));
    if (is_call(e)) read.calls_end = reader.offset();
  }
  read.stop = reader.offset();
  read.inside = reader.stopped_inside();
  read.clock = reader.clock();
  return read;
}

// The player's way: a call alone is taken whole, anything else read as an event.
Read by_calls(EventReader reader, const std::string& bytes) {
  Read read;
  for (;;) {
    const auto at = static_cast<std::size_t>(reader.offset());
    const Event e = at < bytes.size() ? static_cast<Event>(bytes[at]) : EventReader::kNoEvent;
    if (e == Event::kNow || e == Event::kPoll || e == Event::kWait || e == Event::kIdle) {
      const CallAhead ahead = reader.peek_call(e);
      if (ahead.length != 0) {
        read.events.push_back(seen(e, reader.clock_of(e, ahead)));
        reader.take(e, ahead);
        read.calls_end = reader.offset();
        continue;
      }
    }
    if (reader.step() == EventReader::kNoEvent) break;
    read.events.push_back(seen(reader.last().event, reader.last().clock));
    if (is_call(reader.last().event)) read.calls_end = reader.offset();
  }
  read.stop = reader.offset();
  read.inside = reader.stopped_inside();
  read.clock = reader.clock();
  return read;
}

// The check's way; it sees only the events skim stops before, so its events are not compared.
Read by_skim(EventReader reader) {
  Read read;
  for (;;) {
    read.calls_end = reader.skim(read.calls_end, 1 << 20);
    const Event e = reader.step();
    if (e == EventReader::kNoEvent) break;
    if (is_call(e)) read.calls_end = reader.offset();
  }
  read.stop = reader.offset();
  read.inside = reader.stopped_inside();
  read.clock = reader.clock();
  return read;
}

Read without_events(Read read) {
  read.events.clear();
  return read;
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<std::string> events;  // what every reading gives
  bool whole;                       // it reads to its end, not stopping at a bad event
  bool cut = false;                 // it ends inside an event: nothing may follow it
};

constexpr std::uint32_t kUnit = 100;  // the call clock's unit in these streams, in microseconds
constexpr std::uint64_t kCallYear = kYearUs / kUnit;

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"a clock of one byte",
       now(0) + now(63),
       {seen(Event::kNow, 0), seen(Event::kNow, 63)},
       true},
      {"a clock of two and three bytes",
       now(100) + now(10200) + now(-10000),
       {seen(Event::kNow, 100), seen(Event::kNow, 10300), seen(Event::kNow, 300)},
       true},
      {"a clock of four bytes and more",
       now(2000000) + now(1000000000),
       {seen(Event::kNow, 2000000), seen(Event::kNow, 1002000000)},
       true},
      {"a number padded to ten bytes",
       now(5, 10) + call(Event::kPoll, 7, 4),
       {seen(Event::kNow, 5), seen(Event::kPoll, 700)},
       true},
      {"a tenth byte of more than the last bit",
       now(0) + kind(Event::kNow) + std::string(9, '\x80') + "\x02",
       {seen(Event::kNow, 0)},
       false},
      {"a number of eleven bytes",
       now(0) + kind(Event::kNow) + std::string(10, '\x80') + '\0',
       {seen(Event::kNow, 0)},
       false},
      {"a clock back before the start", now(10) + now(-11), {seen(Event::kNow, 10)}, false},
      {"a clock back to the start",
       now(10) + now(-10),
       {seen(Event::kNow, 10), seen(Event::kNow, 0)},
       true},
      {"the furthest step back",
       now(10) + kind(Event::kNow) + varint(~std::uint64_t{0}),
       {seen(Event::kNow, 10)},
       false},
      {"a clock a year on",
       now(static_cast<std::int64_t>(kYearUs)),
       {seen(Event::kNow, kYearUs)},
       true},
      {"a clock past a year",
       now(static_cast<std::int64_t>(kYearUs)) + now(1),
       {seen(Event::kNow, kYearUs)},
       false},
      {"calls in units, a year on and past it",
       call(Event::kWait, static_cast<std::int64_t>(kCallYear)) + call(Event::kIdle, 1),
       {seen(Event::kWait, kCallYear * kUnit)},
       false},
      {"each call's own count",
       now(7) + call(Event::kPoll, 2) + call(Event::kWait, 3) + now(1) + call(Event::kIdle, -5),
       {seen(Event::kNow, 7), seen(Event::kPoll, 200), seen(Event::kWait, 500),
        seen(Event::kNow, 8), seen(Event::kIdle, 0)},
       true},
      {"input at the latest clock",
       now(7) + call(Event::kPoll, 2) + key(0x1E) + mouse(7, 639, 199) + now(1),
       {seen(Event::kNow, 7), seen(Event::kPoll, 200), seen(Event::kKey, 200),
        seen(Event::kMouse, 200), seen(Event::kNow, 8)},
       true},
      {"buttons beyond the driver's", now(0) + mouse(8, 0, 0), {seen(Event::kNow, 0)}, false},
      {"a mouse past the right edge", now(0) + mouse(0, 640, 0), {seen(Event::kNow, 0)}, false},
      {"a mouse past the bottom", now(0) + mouse(0, 0, 200), {seen(Event::kNow, 0)}, false},
      {"an unknown event", now(0) + kind(Event{9}) + now(0), {seen(Event::kNow, 0)}, false},
      {"no event at all", now(0) + kind(Event{0}), {seen(Event::kNow, 0)}, false},
      {"the run's end",
       now(4) + kind(Event::kEnd) + varint(zigzag(6)) + varint(zigzag(-3)),
       {seen(Event::kNow, 4), seen(Event::kEnd, 10)},
       true},
      {"the program's end",
       call(Event::kPoll, 3) + kind(Event::kFinish),
       {seen(Event::kPoll, 300), seen(Event::kFinish, 300)},
       true},
      {"cut inside a number",
       now(0) + kind(Event::kNow) + "\x80\x80",
       {seen(Event::kNow, 0)},
       false,
       true},
      {"cut inside a mouse",
       now(0) + mouse(1, 300, 100).substr(0, 3),
       {seen(Event::kNow, 0)},
       false,
       true},
  };
  return all;
}

// Many small calls around a case: before it, the case's events come at later offsets; after
// it, every one of them lies far from the end of what is held, which the readers read without a
// look at the end inside an event.
std::string calls(std::vector<std::string>& events) {
  std::string bytes;
  for (int i = 0; i < 20; ++i) {
    bytes += call(Event::kPoll, 0) + now(0);
    events.insert(events.end(), {seen(Event::kPoll, 0), seen(Event::kNow, 0)});
  }
  return bytes;
}

TEST(ReplayEventStream, EveryWayOfReadingAgreesOnEachEventAndWhereItStops) {
  enum class Place { kAlone, kAfterCalls, kBeforeCalls };
  for (const Case& c : cases()) {
    for (const Place place : {Place::kAlone, Place::kAfterCalls, Place::kBeforeCalls}) {
      if (c.cut && place == Place::kBeforeCalls) continue;
      std::vector<std::string> events;
      std::string bytes = place == Place::kAfterCalls ? calls(events) : std::string();
      bytes += c.bytes;
      events.insert(events.end(), c.events.begin(), c.events.end());
      // The calls after it go on from its clocks: only how many of them are read is said here.
      std::vector<std::string> after;
      if (place == Place::kBeforeCalls) bytes += calls(after);
      SCOPED_TRACE(std::string(c.what) + (place == Place::kAlone        ? ""
                                          : place == Place::kAfterCalls ? ", after many calls"
                                                                        : ", before many calls"));

      const Read whole = by_step(EventReader(bytes, kUnit));
      const std::size_t read_after = c.whole ? after.size() : 0;
      ASSERT_EQ(whole.events.size(), events.size() + read_after);
      EXPECT_EQ(std::vector(whole.events.begin(), whole.events.end() - read_after), events);
      EXPECT_EQ(whole.stop == bytes.size(), c.whole) << "stopped at " << whole.stop;
      EXPECT_EQ(whole.inside, c.cut);
      EXPECT_EQ(by_calls(EventReader(bytes, kUnit), bytes), whole);
      EXPECT_EQ(by_skim(EventReader(bytes, kUnit)), without_events(whole));

      for (const std::size_t chunk : {1, 2, 3, 7, 64}) {
        SCOPED_TRACE("handed over " + std::to_string(chunk) + " at a time");
        Trickle for_step(bytes, chunk);
        EXPECT_EQ(by_step(EventReader(for_step, kUnit)), whole);
        Trickle for_calls(bytes, chunk);
        EXPECT_EQ(by_calls(EventReader(for_calls, kUnit), bytes), whole);
        Trickle for_skim(bytes, chunk);
        EXPECT_EQ(by_skim(EventReader(for_skim, kUnit)), without_events(whole));
      }
    }
  }
}

// The check counts each call's input from where the call before it ended: skim stops before
// the input that would go past the bound, so that the check reads that event itself.
TEST(ReplayEventStream, SkimStopsBeforeInputPastTheBound) {
  std::vector<std::string> events;
  std::string bytes = calls(events) + call(Event::kPoll, 1);
  const std::uint64_t input_from = bytes.size();
  for (int i = 0; i < 30; ++i) bytes += key(0x1E);  // 60 bytes of input
  bytes += call(Event::kPoll, 1) + calls(events);
  // With all of it let through, skim stops where less than the longest event is left: in the
  // last calls, which are two bytes each.
  const std::uint64_t near_end = bytes.size() - 20;
  struct Bound {
    std::uint64_t most;
    std::uint64_t stop;  // where skim stops
    std::uint64_t from;  // where the input of the call to come begins
  };
  for (const Bound b : {Bound{60, near_end, near_end}, Bound{59, input_from + 58, input_from},
                        Bound{2, input_from + 2, input_from}, Bound{1, input_from, input_from}}) {
    SCOPED_TRACE(b.most);
    EventReader reader(bytes, kUnit);
    EXPECT_EQ(reader.skim(0, b.most), b.from);
    EXPECT_EQ(reader.offset(), b.stop);
  }
}

}  // namespace
}  // namespace quellix::testing
