#include "recorder.h"

namespace quellix::replay {

namespace {

// Events wait in memory up to this much before they go to the compressor.
constexpr std::size_t kFlushBytes = 16 * 1024;
// And at least this often, by the clock of the calls as it is written, everything so far goes
// to the file whole: a crash or a kill loses at most this much of the game. Keyed on the
// written clock, not on the time it takes, so a recording of the replay flushes where the
// recording did and is the same file.
constexpr std::uint64_t kFlushEveryUs = 1000000;

}  // namespace

Recorder::Recorder(pc::Host& inner, const std::filesystem::path& file, const Header& header)
    : inner_(inner),
      previous_tap_(pc::attach_input_tap(this)),
      file_(file, header),
      events_(header.call_clock_us) {}

Recorder::~Recorder() { pc::attach_input_tap(previous_tap_); }

std::uint64_t Recorder::now_us() {
  std::uint64_t now = 0;
  try {
    now = inner_.now_us();
  } catch (const pc::ProgramEnd& end) {
    // A clock can end the run too (a replay that went out of step at a look at its clock).
    record_end(end);
    throw;
  }
  events_.now(now);
  return now;
}

void Recorder::record_end(const pc::ProgramEnd& end) {
  // The host ended the run here (the window closed, the script is over): a replay ends at the
  // same place, with the same status.
  events_.end(inner_.peek_now_us(), end.status);
  ended_ = true;
}

template <typename Call>
void Recorder::record_call(Event event, Call call) {
  try {
    call();
  } catch (const pc::ProgramEnd& end) {
    record_end(end);
    throw;
  }
  // The clock after the call tells a replay which call a moment of machine time falls in.
  events_.returned(event, inner_.peek_now_us());
  flush_if_full();
}

void Recorder::poll() {
  record_call(Event::kPoll, [&] { inner_.poll(); });
}

void Recorder::wait_until(std::uint64_t until_us) {
  record_call(Event::kWait, [&] { inner_.wait_until(until_us); });
}

void Recorder::idle() {
  record_call(Event::kIdle, [&] { inner_.idle(); });
}

bool Recorder::scancode(std::uint8_t byte) {
  if (previous_tap_ && !previous_tap_->scancode(byte)) return false;
  events_.key(byte);
  return true;
}

bool Recorder::mouse(std::uint16_t buttons, std::uint16_t x, std::uint16_t y) {
  if (previous_tap_ && !previous_tap_->mouse(buttons, x, y)) return false;
  if (buttons != buttons_ || x != x_ || y != y_) {
    events_.mouse(buttons, x, y);
    buttons_ = buttons;
    x_ = x;
    y_ = y;
  }
  return true;
}

void Recorder::flush_if_full() {
  if (events_.call_clock() - flushed_at_ >= kFlushEveryUs) {
    flushed_at_ = events_.call_clock();
    file_.write_through(events_.bytes());
    events_.bytes().clear();
    if (on_flush_) on_flush_();
    return;
  }
  if (events_.bytes().size() < kFlushBytes) return;
  file_.write(events_.bytes());
  events_.bytes().clear();
}

bool Recorder::finish() {
  if (finished_) return error().empty();
  finished_ = true;
  if (!ended_) events_.finish();
  file_.write(events_.bytes());
  events_.bytes().clear();
  return file_.close();
}

}  // namespace quellix::replay
