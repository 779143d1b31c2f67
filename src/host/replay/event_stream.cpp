#include "event_stream.h"

#include <algorithm>

namespace quellix::replay {

namespace {

// Signed differences as unsigned numbers that stay small either side of zero.
std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t u) {
  return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
}

constexpr std::uint16_t kMaxButtons = 7;
constexpr std::uint16_t kMaxX = 639;
constexpr std::uint16_t kMaxY = 199;

}  // namespace

void EventWriter::varint(std::uint64_t value) {
  while (value >= 0x80) {
    bytes_.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  bytes_.push_back(static_cast<char>(value));
}

void EventWriter::difference(std::uint64_t from, std::uint64_t to) {
  varint(zigzag(static_cast<std::int64_t>(to - from)));
}

void EventWriter::exact(Event event, std::uint64_t clock) {
  bytes_.push_back(static_cast<char>(event));
  difference(exact_, clock);
  exact_ = clock;
}

void EventWriter::returned(Event call, std::uint64_t clock) {
  bytes_.push_back(static_cast<char>(call));
  const std::uint64_t units = clock / unit_;
  difference(calls_, units);
  calls_ = units;
}

void EventWriter::key(std::uint8_t byte) {
  bytes_.push_back(static_cast<char>(Event::kKey));
  bytes_.push_back(static_cast<char>(byte));
}

void EventWriter::mouse(std::uint16_t buttons, std::uint16_t x, std::uint16_t y) {
  bytes_.push_back(static_cast<char>(Event::kMouse));
  bytes_.push_back(static_cast<char>(buttons));
  varint(x);
  varint(y);
}

void EventWriter::end(std::uint64_t clock, int status) {
  exact(Event::kEnd, clock);
  varint(zigzag(status));
}

namespace {

// What reading a field came to: the field, the end of the bytes held inside it, or a field that
// cannot be.
enum class Got { kOk, kShort, kBad };
constexpr Got kOk = Got::kOk;
constexpr Got kShort = Got::kShort;
constexpr Got kBad = Got::kBad;

Got take_varint(std::string_view bytes, std::size_t& at, std::uint64_t& value) {
  value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at == bytes.size()) return kShort;
    const auto b = static_cast<std::uint8_t>(bytes[at++]);
    // The tenth byte may carry only the last bit of 64.
    if (shift == 63 && b > 1) return kBad;
    value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (b < 0x80) return kOk;
  }
  return kBad;
}

// The next clock of a count from the one before, no clock before the start of the run nor
// past limit (a year, in the count's own units).
Got take_step(std::string_view bytes, std::size_t& at, std::uint64_t from, std::uint64_t limit,
              std::uint64_t& to) {
  std::uint64_t u;
  if (const Got t = take_varint(bytes, at, u); t != kOk) return t;
  const std::int64_t delta = unzigzag(u);
  if (delta < 0 && static_cast<std::uint64_t>(-(delta + 1)) + 1 > from) return kBad;
  if (delta > 0 && static_cast<std::uint64_t>(delta) > limit) return kBad;
  to = from + static_cast<std::uint64_t>(delta);
  return to <= limit ? kOk : kBad;
}

}  // namespace

std::uint64_t EventReader::clock() const { return std::max(exact_, calls_ * unit_); }

bool EventReader::at_end() const {
  while (at_ - begin() == held().size()) {
    if (!more()) return true;
  }
  return false;
}

EventReader::Take EventReader::decode(std::string_view bytes, std::size_t& at, Decoded& d) {
  auto take = [](Got t) { return t == kShort ? Take::kShort : Take::kBad; };
  if (at == bytes.size()) return Take::kShort;
  d.event = static_cast<Event>(bytes[at++]);
  switch (d.event) {
    case Event::kNow:
    case Event::kEnd: {
      std::uint64_t clock;
      if (const Got t = take_step(bytes, at, exact_, kYearUs, clock); t != kOk) return take(t);
      if (d.event == Event::kEnd) {
        std::uint64_t status;
        if (const Got t = take_varint(bytes, at, status); t != kOk) return take(t);
        const std::int64_t s = unzigzag(status);
        if (s < -255 || s > 255) return Take::kBad;
        d.status = static_cast<int>(s);
      }
      exact_ = clock;
      d.clock = exact_;
      break;
    }
    case Event::kPoll:
    case Event::kWait:
    case Event::kIdle: {
      // The year is the same year in every unit: a clock the header's unit puts past it could
      // not be written again by a recording of this replay.
      std::uint64_t units;
      if (const Got t = take_step(bytes, at, calls_, kYearUs / unit_, units); t != kOk)
        return take(t);
      calls_ = units;
      d.clock = calls_ * unit_;
      break;
    }
    case Event::kKey:
      if (at == bytes.size()) return Take::kShort;
      d.byte = static_cast<std::uint8_t>(bytes[at++]);
      break;
    case Event::kMouse: {
      if (at == bytes.size()) return Take::kShort;
      d.buttons = static_cast<std::uint8_t>(bytes[at++]);
      std::uint64_t x;
      std::uint64_t y;
      if (const Got t = take_varint(bytes, at, x); t != kOk) return take(t);
      if (const Got t = take_varint(bytes, at, y); t != kOk) return take(t);
      if (d.buttons > kMaxButtons || x > kMaxX || y > kMaxY) return Take::kBad;
      d.x = static_cast<std::uint16_t>(x);
      d.y = static_cast<std::uint16_t>(y);
      break;
    }
    case Event::kFinish:
      break;
    default:
      return Take::kBad;
  }
  if (d.event == Event::kKey || d.event == Event::kMouse || d.event == Event::kFinish)
    d.clock = clock();
  return Take::kOk;
}

std::optional<Decoded> EventReader::next() {
  inside_ = false;
  for (;;) {
    const std::string_view bytes = held();
    std::size_t at = static_cast<std::size_t>(at_ - begin());
    if (at == bytes.size()) {
      if (more()) continue;
      return std::nullopt;
    }
    // The counts change only with a whole event: one cut by the end of what is held is read
    // again from its start once more is.
    Decoded d;
    const Take took = decode(bytes, at, d);
    if (took == Take::kOk) {
      at_ = begin() + at;
      return d;
    }
    if (took == Take::kShort && more()) continue;
    inside_ = took == Take::kShort;
    return std::nullopt;
  }
}

}  // namespace quellix::replay
