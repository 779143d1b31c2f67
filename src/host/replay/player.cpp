#include "player.h"

namespace quellix::replay {

namespace {

const char* name_of(Event event) {
  switch (event) {
    case Event::kNow:
      return "a look at the clock";
    case Event::kPoll:
      return "a poll";
    case Event::kWait:
      return "a wait";
    case Event::kIdle:
      return "an idle pass";
    case Event::kEnd:
      return "the host's end of the run";
    case Event::kFinish:
      return "the program's end";
    default:
      return "input";
  }
}

bool is_input(Event event) { return event == Event::kKey || event == Event::kMouse; }

}  // namespace

Player::Player(const Recording& recording, pc::Host* pace)
    : call_clock_us_(recording.header.call_clock_us),
      cut_off_(recording.cut_off),
      stream_(std::make_unique<PackedStream>(recording.packed)),
      reader_(*stream_, call_clock_us_),
      pace_(pace),
      previous_tap_(pc::attach_input_tap(this)) {}

Player::~Player() { pc::attach_input_tap(previous_tap_); }

bool Player::scancode(std::uint8_t byte) {
  if (!delivering_) return false;
  return !previous_tap_ || previous_tap_->scancode(byte);
}

bool Player::mouse(std::uint16_t buttons, std::uint16_t x, std::uint16_t y) {
  if (!delivering_) return false;
  return !previous_tap_ || previous_tap_->mouse(buttons, x, y);
}

void Player::lost(const std::string& what) {
  lost_ = what;
  throw pc::ProgramEnd{kStatusOutOfStep};
}

std::string Player::out_of_step() const {
  if (!lost_.empty()) return lost_;
  if (stopped_by_host_ || reached_cut_) return {};
  EventReader rest = reader_;
  // Input the host delivered after the program's last call is of no consequence.
  while (!rest.at_end()) {
    const auto event = rest.next();
    if (event && event->event == Event::kFinish) return {};
    if (!event || !is_input(event->event)) break;
  }
  if (reader_.at_end()) return {};
  return "the program ended at machine time " + std::to_string(clock_ / 1000) +
         " ms, before its recording did";
}

// Delivers the input recorded before the event at offset, in its order.
void Player::deliver_until(std::uint64_t offset) {
  while (reader_.offset() < offset) {
    const Decoded d = *reader_.next();
    delivering_ = true;
    if (d.event == Event::kKey) {
      pc::deliver_scancode(d.byte);
    } else {
      pc::set_mouse(d.buttons, d.x, d.y);
    }
    delivering_ = false;
  }
}

// Past the event at offset, which `ahead` has already read: a reader that has read the same
// bytes is in the same state, so the event need not be decoded a second time. Only if the
// input just delivered led the machine back into the host, and it read on, is it read again.
void Player::move_past(const EventReader& ahead, std::uint64_t offset) {
  if (reader_.offset() == offset) {
    reader_ = ahead;
  } else {
    reader_.next();
  }
  // Nothing before the event the player stands at is read again.
  stream_->release(reader_.offset());
}

void Player::wait_on_pace(std::uint64_t clock) {
  try {
    pace_->wait_until(clock);
  } catch (const pc::ProgramEnd&) {
    // The window was closed, say: the replay stopped, it did not go astray.
    stopped_by_host_ = true;
    throw;
  }
}

void Player::no_more(Event event, const std::optional<Decoded>& found) {
  if (!found && cut_off_ && stream_->state() == PackedStream::State::kStopsShort) {
    reached_cut_ = true;
    throw pc::ProgramEnd{common::kStatusDone};
  }
  lost("at machine time " + std::to_string(clock_ / 1000) + " ms the program made " +
       name_of(event) + " where its recording has " +
       (found ? name_of(found->event) : "nothing more"));
}

void Player::call_slowly(Event event, const CallAhead& ahead) {
  if (ahead.length == 0) return call_with_input(event);
  const std::uint64_t clock = reader_.clock_of(event, ahead);
  if (on_call_) on_call_(clock, event);
  keep_pace(clock);
  reader_.take(event, ahead);
  moved_on();
}

void Player::call_with_input(Event event) {
  // Look past this call's input to where it ends, to know the clock it ends at.
  EventReader ahead = reader_;
  std::uint64_t at = ahead.offset();
  std::optional<Decoded> end = ahead.next();
  while (end && is_input(end->event)) {
    at = ahead.offset();
    end = ahead.next();
  }
  if (!end || (end->event != event && end->event != Event::kEnd)) no_more(event, end);
  if (on_call_) on_call_(end->clock, event);
  keep_pace(end->clock);
  deliver_until(at);
  move_past(ahead, at);
  clock_ = reader_.clock();
  if (end->event == Event::kEnd) {
    throw pc::ProgramEnd{end->status};
  }
}

std::uint64_t Player::now_slowly(const CallAhead& ahead) {
  if (ahead.length == 0) return now_with_input();
  keep_pace(ahead.count);
  reader_.take(Event::kNow, ahead);
  moved_on();
  return ahead.count;
}

std::uint64_t Player::now_with_input() {
  EventReader ahead = reader_;
  std::uint64_t at = ahead.offset();
  std::optional<Decoded> answer = ahead.next();
  while (answer && is_input(answer->event)) {
    at = ahead.offset();
    answer = ahead.next();
  }
  if (!answer || (answer->event != Event::kNow && answer->event != Event::kEnd))
    no_more(Event::kNow, answer);
  keep_pace(answer->clock);
  deliver_until(at);
  move_past(ahead, at);
  clock_ = reader_.clock();
  // The host ended the recorded run at this look at the clock (a replay of a replay that went
  // out of step there).
  if (answer->event == Event::kEnd) throw pc::ProgramEnd{answer->status};
  return answer->clock;
}

}  // namespace quellix::replay
