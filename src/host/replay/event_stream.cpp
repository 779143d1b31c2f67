#include "event_stream.h"

namespace quellix::replay {

namespace {

// Signed differences as unsigned numbers that stay small either side of zero.
std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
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

std::int64_t unzigzag(std::uint64_t u) {
  return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
}

// What reading a field came to: the field, the end of the bytes held inside it, or a field that
// cannot be.
enum class Got { kOk, kShort, kBad };
constexpr Got kOk = Got::kOk;
constexpr Got kShort = Got::kShort;
constexpr Got kBad = Got::kBad;

using Byte = unsigned char;

// at moves past the number only when it is whole. Bounded: the bytes may end inside it (a
// number cut by the end of what is held); unbounded, they surely do not. Nearly every number
// of a recording is one to three bytes long, and those go first.
template <bool kBounded>
inline Got take_varint(const Byte*& at, const Byte* end, std::uint64_t& value) {
  if (!kBounded) {
    // Byte by byte, each one's top bit taken off as the next is added.
    std::uint64_t v = at[0];
    if (v < 0x80) {
      value = v;
      at += 1;
      return kOk;
    }
    std::uint64_t b = at[1];
    v += (b << 7) - 0x80;
    if (b < 0x80) {
      value = v;
      at += 2;
      return kOk;
    }
    b = at[2];
    v += (b << 14) - (std::uint64_t{0x80} << 7);
    if (b < 0x80) {
      value = v;
      at += 3;
      return kOk;
    }
  }
  const Byte* p = at;
  std::uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (kBounded && p == end) return kShort;
    const std::uint64_t b = *p++;
    // The tenth byte may carry only the last bit of 64.
    if (shift == 63 && b > 1) return kBad;
    v |= (b & 0x7F) << shift;
    if (b < 0x80) {
      value = v;
      at = p;
      return kOk;
    }
  }
  return kBad;
}

// The next clock of a count from the one before, no clock before the start of the run nor
// past limit (a year, in the count's own units). A count is never past its limit, a year is far
// below 2^63 and the step is a signed 64-bit number: a step back past the start wraps round to
// 2^63 or more, so the one comparison with the limit refuses it too.
template <bool kBounded>
inline Got take_step(const Byte*& at, const Byte* end, std::uint64_t from, std::uint64_t limit,
                     std::uint64_t& to) {
  std::uint64_t u;
  if (const Got t = take_varint<kBounded>(at, end, u); t != kOk) return t;
  to = from + static_cast<std::uint64_t>(unzigzag(u));
  return to <= limit ? kOk : kBad;
}

// The most bytes one event takes: a mouse, its buttons and two numbers of ten bytes each. Where
// at least this many are held past an event's start, no byte of it needs a look at the end.
constexpr std::ptrdiff_t kLongestEvent = 22;

}  // namespace

bool EventReader::at_end() const {
  while (at_ - begin() == held().size()) {
    if (!more()) return true;
  }
  return false;
}

CallAhead EventReader::peek_call(Event call) const {
  const std::string_view bytes = held();
  const auto* first = reinterpret_cast<const Byte*>(bytes.data());
  const Byte* const start = first + (at_ - begin());
  const Byte* const end = first + bytes.size();
  if (start == end || *start != static_cast<Byte>(call)) return {};
  const Byte* at = start + 1;
  const bool exact = call == Event::kNow;
  const std::uint64_t from = exact ? exact_ : calls_;
  const std::uint64_t limit = exact ? kYearUs : call_limit_;
  std::uint64_t count;
  const Got got = end - start >= kLongestEvent ? take_step<false>(at, end, from, limit, count)
                                               : take_step<true>(at, end, from, limit, count);
  if (got != kOk) return {};
  return {count, static_cast<std::uint64_t>(at - start)};
}

std::uint64_t EventReader::skim(std::uint64_t input_from, std::uint64_t most_input) {
  const std::string_view bytes = held();
  if (bytes.size() < static_cast<std::size_t>(kLongestEvent)) return input_from;
  const auto* first = reinterpret_cast<const Byte*>(bytes.data());
  const std::uint64_t origin = begin();
  const Byte* at = first + (at_ - origin);
  // Every event that starts before this is whole in what is held, or malformed.
  const Byte* const last = first + bytes.size() - kLongestEvent;
  const Byte* const end = first + bytes.size();
  const Byte* input = first + (input_from - origin);
  std::uint64_t exact = exact_;
  std::uint64_t calls = calls_;
  while (at <= last) {
    const Byte* p = at + 1;
    std::uint64_t to;
    switch (static_cast<Event>(*at)) {
      case Event::kNow:
        if (take_step<false>(p, end, exact, kYearUs, to) != kOk) goto stop;
        exact = to;
        input = p;
        break;
      case Event::kPoll:
      case Event::kWait:
      case Event::kIdle:
        if (take_step<false>(p, end, calls, call_limit_, to) != kOk) goto stop;
        calls = to;
        input = p;
        break;
      case Event::kKey:
        ++p;
        if (static_cast<std::uint64_t>(p - input) > most_input) goto stop;
        break;
      case Event::kMouse: {
        const std::uint64_t buttons = *p++;
        std::uint64_t x;
        std::uint64_t y;
        if (take_varint<false>(p, end, x) != kOk || take_varint<false>(p, end, y) != kOk) goto stop;
        if (buttons > kMaxButtons || x > kMaxX || y > kMaxY) goto stop;
        if (static_cast<std::uint64_t>(p - input) > most_input) goto stop;
        break;
      }
      default:
        goto stop;
    }
    at = p;
  }
stop:
  at_ = origin + static_cast<std::uint64_t>(at - first);
  exact_ = exact;
  calls_ = calls;
  return origin + static_cast<std::uint64_t>(input - first);
}

template <bool kBounded>
EventReader::Take EventReader::decode(const Byte*& at, const Byte* end) {
  auto take = [](Got t) { return t == kShort ? Take::kShort : Take::kBad; };
  // Only the fields of the event's own kind are set; the others stay as a new Decoded has them.
  Decoded& d = last_;
  d = Decoded{};
  d.event = static_cast<Event>(*at++);
  switch (d.event) {
    case Event::kNow:
    case Event::kEnd: {
      std::uint64_t clock;
      if (const Got t = take_step<kBounded>(at, end, exact_, kYearUs, clock); t != kOk)
        return take(t);
      if (d.event == Event::kEnd) {
        std::uint64_t status;
        if (const Got t = take_varint<kBounded>(at, end, status); t != kOk) return take(t);
        const std::int64_t s = unzigzag(status);
        if (s < -255 || s > 255) return Take::kBad;
        d.status = static_cast<int>(s);
      }
      exact_ = clock;
      d.clock = exact_;
      return Take::kOk;
    }
    case Event::kPoll:
    case Event::kWait:
    case Event::kIdle: {
      // The year is the same year in every unit: a clock the header's unit puts past it could
      // not be written again by a recording of this replay.
      std::uint64_t units;
      if (const Got t = take_step<kBounded>(at, end, calls_, call_limit_, units); t != kOk)
        return take(t);
      calls_ = units;
      d.clock = calls_ * unit_;
      return Take::kOk;
    }
    case Event::kKey:
      if (kBounded && at == end) return Take::kShort;
      d.byte = *at++;
      break;
    case Event::kMouse: {
      if (kBounded && at == end) return Take::kShort;
      d.buttons = *at++;
      std::uint64_t x;
      std::uint64_t y;
      if (const Got t = take_varint<kBounded>(at, end, x); t != kOk) return take(t);
      if (const Got t = take_varint<kBounded>(at, end, y); t != kOk) return take(t);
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
  // Input and the program's end carry no clock of their own: they come at the latest one.
  d.clock = clock();
  return Take::kOk;
}

Event EventReader::step() {
  inside_ = false;
  for (;;) {
    const std::string_view bytes = held();
    const auto* first = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* at = first + (at_ - begin());
    const Byte* const end = first + bytes.size();
    if (at == end) {
      if (more()) continue;
      return kNoEvent;
    }
    // The counts change only with a whole event: one cut by the end of what is held is read
    // again from its start once more is.
    const Take took = end - at >= kLongestEvent ? decode<false>(at, end) : decode<true>(at, end);
    if (took == Take::kOk) {
      at_ = begin() + static_cast<std::uint64_t>(at - first);
      return last_.event;
    }
    if (took == Take::kShort && more()) continue;
    inside_ = took == Take::kShort;
    return kNoEvent;
  }
}

}  // namespace quellix::replay
