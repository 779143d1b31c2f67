#include "event_stream.h"

#include <algorithm>
#include <limits>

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

bool EventReader::varint(std::uint64_t& value) {
  value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at_ == bytes_.size()) return false;
    const auto b = static_cast<std::uint8_t>(bytes_[at_++]);
    // The tenth byte may carry only the last bit of 64.
    if (shift == 63 && b > 1) return false;
    value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (b < 0x80) return true;
  }
  return false;
}

bool EventReader::step(std::uint64_t from, std::uint64_t& to) {
  std::uint64_t u;
  if (!varint(u)) return false;
  const std::int64_t delta = unzigzag(u);
  // A clock before the start of the run, or past a year, is no clock.
  constexpr std::uint64_t kYearUs = 366ULL * 24 * 3600 * 1000000;
  if (delta < 0 && static_cast<std::uint64_t>(-(delta + 1)) + 1 > from) return false;
  if (delta > 0 && static_cast<std::uint64_t>(delta) > kYearUs) return false;
  to = from + static_cast<std::uint64_t>(delta);
  return to <= kYearUs;
}

std::uint64_t EventReader::clock() const { return std::max(exact_, calls_ * unit_); }

std::optional<Decoded> EventReader::next() {
  const std::size_t start = at_;
  auto fail = [&]() -> std::optional<Decoded> {
    at_ = start;
    return std::nullopt;
  };
  if (at_ == bytes_.size()) return std::nullopt;
  Decoded d;
  d.event = static_cast<Event>(bytes_[at_++]);
  switch (d.event) {
    case Event::kNow:
    case Event::kEnd: {
      std::uint64_t clock;
      if (!step(exact_, clock)) return fail();
      if (d.event == Event::kEnd) {
        std::uint64_t status;
        if (!varint(status)) return fail();
        const std::int64_t s = unzigzag(status);
        if (s < -255 || s > 255) return fail();
        d.status = static_cast<int>(s);
      }
      exact_ = clock;
      d.clock = exact_;
      break;
    }
    case Event::kPoll:
    case Event::kWait:
    case Event::kIdle: {
      std::uint64_t units;
      if (!step(calls_, units) || units > std::numeric_limits<std::uint64_t>::max() / unit_)
        return fail();
      calls_ = units;
      d.clock = calls_ * unit_;
      break;
    }
    case Event::kKey:
      if (at_ == bytes_.size()) return fail();
      d.byte = static_cast<std::uint8_t>(bytes_[at_++]);
      break;
    case Event::kMouse: {
      if (at_ == bytes_.size()) return fail();
      d.buttons = static_cast<std::uint8_t>(bytes_[at_++]);
      std::uint64_t x;
      std::uint64_t y;
      if (!varint(x) || !varint(y) || d.buttons > kMaxButtons || x > kMaxX || y > kMaxY)
        return fail();
      d.x = static_cast<std::uint16_t>(x);
      d.y = static_cast<std::uint16_t>(y);
      break;
    }
    case Event::kFinish:
      break;
    default:
      return fail();
  }
  if (d.event == Event::kKey || d.event == Event::kMouse || d.event == Event::kFinish)
    d.clock = clock();
  return d;
}

}  // namespace quellix::replay
