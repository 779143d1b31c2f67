#include "web_host.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "key_codes.h"
#include "name_entry.h"
#include "viewport.h"

namespace quellix::web {

namespace {

// What a single idle() gives away: short enough that the loop that called it reacts at once.
constexpr int kIdleMs = 1;
// The longest one wait of the game's is cut into.
constexpr int kPausedMs = 50;
// A loop that waits for the player and is not settled yet goes on about once a display frame.
constexpr std::uint64_t kSettleUs = 16000;
// The PC timer's tick (65,536 / 1,193,182 s): a loop that idles can look at no clock but the
// time of day, which shows nothing new sooner.
constexpr std::uint64_t kTimerTickUs = 54925;
constexpr int kGraphicsMode = 19;
// A loop that waits for the player is woken at least this often, were nothing else due (the
// looks for a pad come as often).
constexpr std::uint64_t kLongestWaitMs = 1000;
// The longest the game may keep the page without a turn, were some loop never to wait.
constexpr double kBreathMs = 50;

// A key the code table does not know may still be a letter (a layout's own key); it gets a
// place of its own above the table's.
constexpr int kLetterPositions = 1000;

}  // namespace

WebHost::WebHost(std::filesystem::path stored_folder)
    : stored_folder_(std::move(stored_folder)),
      start_ms_(page_now_ms()),
      last_yield_ms_(start_ms_) {}

std::uint64_t WebHost::real_us() const {
  return static_cast<std::uint64_t>((page_now_ms() - start_ms_) * 1000.0);
}

std::uint64_t WebHost::machine_us() const { return clock_.now_us(real_us()); }

std::uint64_t WebHost::now_us() {
  clock_looked_ = true;
  return machine_us();
}

std::uint64_t WebHost::peek_now_us() { return machine_us(); }

void WebHost::poll() {
  if (take_events()) delivered_ = true;
  if (!clock_.paused() && pad_.step(input_, machine_us()) == WebPad::Action::kLastGone) away();
  if (!clock_.paused()) {
    if (typed_.next_due_us() <= machine_us()) delivered_ = true;
    typed_.step(input_, machine_us());
  }
  if (input_.next_due_us() <= machine_us()) delivered_ = true;
  input_.deliver(machine_us());
  present_if_due();
  breathe();
}

void WebHost::wait_until(std::uint64_t until_us) {
  idling_ = false;
  delivered_ = false;
  screen_changed_ = false;
  for (;;) {
    poll();
    const std::uint64_t now = machine_us();
    if (now >= until_us) return;
    // While paused the machine's time does not move: only the player's return ends the wait.
    if (clock_.paused()) {
      pad_.watch(WebPad::Watch::kNever, now);
      wait_for_input(-1, false);
      last_yield_ms_ = page_now_ms();
      continue;
    }
    pad_.watch(WebPad::Watch::kAlways, now);
    const std::uint64_t left_ms = (until_us - now + 999) / 1000;
    yield(static_cast<int>(std::min<std::uint64_t>(left_ms, kPausedMs)));
  }
}

void WebHost::idle() {
  poll();
  const bool again = idling_;
  idling_ = true;
  const bool looked = clock_looked_;
  const bool settled = !delivered_ && !screen_changed_ && shows_machine();
  clock_looked_ = false;
  delivered_ = false;
  screen_changed_ = false;
  if (!again && !clock_.paused()) return yield(kIdleMs);
  // A loop that waits for the player, on its second pass or later (or a paused game). Until it
  // has settled it goes on a display frame at a time: a pass may act on input only at its end
  // (the menu reads the mouse halfway through and lights the item under it in the next pass),
  // and the name entry takes a key only if it is still down at its next pass. A settled loop
  // changes nothing until some input comes, a held-back key release is due, a pad wants
  // reading or looking for, or, for a loop that looked at the clock, the time of day moves on
  // a tick; one that looked at no clock cannot tell one moment from the next, and sleeps until
  // the player or a pad wakes it (the look for a pad also wakes it once a second, which lets
  // the game's recording keep up with it). What the game drew and the page could not take yet
  // goes out when the page has drawn the last frame.
  int ms = -1;
  const std::uint64_t now = machine_us();
  if (clock_.paused()) {
    pad_.watch(WebPad::Watch::kNever, now);
  } else {
    std::uint64_t due = std::min(
        {input_.next_due_us(), typed_.next_due_us(), pad_.watch(WebPad::Watch::kNowAndThen, now)});
    if (!settled) due = std::min(due, now + kSettleUs);
    if (looked) due = std::min(due, now + kTimerTickUs);
    const std::uint64_t wake_us = due > now ? due - now : 0;
    ms = static_cast<int>(std::min<std::uint64_t>((wake_us + 999) / 1000, kLongestWaitMs));
  }
  wait_for_input(ms, !shows_machine());
  last_yield_ms_ = page_now_ms();
}

std::optional<std::string> WebHost::stored_path(const char* name) const {
  // The game names its files plainly, in the folder it plays in: only that folder's are kept
  // (a replay plays in a scratch folder of its own, which the storage leaves alone).
  if (stored_folder_.empty() || std::strchr(name, '/') != nullptr) return std::nullopt;
  std::error_code ec;
  if (std::filesystem::current_path(ec) != stored_folder_ || ec) return std::nullopt;
  return (stored_folder_ / name).string();
}

void WebHost::file_update_starting(const char* name) {
  const std::optional<std::string> path = stored_path(name);
  if (!path) return;
  take_storage_turn(*path);
  in_turn_ = true;
}

void WebHost::file_saved(const char* name) {
  if (const std::optional<std::string> path = stored_path(name)) store_file(*path);
}

void WebHost::file_update_ended(const char* name) {
  static_cast<void>(name);
  if (!in_turn_) return;
  in_turn_ = false;
  end_storage_turn();
}

void WebHost::yield(int ms) {
  sleep_ms(ms);
  last_yield_ms_ = page_now_ms();
}

void WebHost::breathe() {
  if (page_now_ms() - last_yield_ms_ >= kBreathMs) yield(0);
}

bool WebHost::take_events() {
  bool any = false;
  for (PageEvent event = take_event(); event.kind != PageEvent::Kind::kNone; event = take_event()) {
    handle(event);
    any = true;
  }
  return any;
}

void WebHost::handle_key(const PageEvent& event) {
  int position = code_position(event.code);
  const common::PcKey key = pc_key(event.code, event.key);
  if (position < 0 && key.known()) position = kLetterPositions + key.code;
  if (position < 0) return;
  if (event.kind == PageEvent::Kind::kKeyDown) {
    input_.press_key(position, key, machine_us());
  } else if (event.kind == PageEvent::Kind::kKeyRepeat) {
    input_.repeat_key(position);
  } else {
    input_.release_key(position, machine_us());
  }
}

void WebHost::handle(const PageEvent& event) {
  using Kind = PageEvent::Kind;
  if ((event.kind >= Kind::kKeyDown && event.kind <= Kind::kButtonUp) ||
      event.kind >= Kind::kFingerAt)
    pad_.other_input_used();
  switch (event.kind) {
    case Kind::kKeyDown:
    case Kind::kKeyRepeat:
    case Kind::kKeyUp:
      handle_key(event);
      break;
    case Kind::kMouseMove:
      update_mouse(event);
      break;
    case Kind::kButtonDown:
      update_mouse(event);
      input_.press_button(static_cast<std::uint16_t>(event.button), machine_us());
      break;
    case Kind::kButtonUp:
      update_mouse(event);
      input_.release_button(static_cast<std::uint16_t>(event.button), machine_us());
      break;
    case Kind::kFingerAt:
      input_.move_mouse(
          common::centred_under(common::Rect{0, 0, event.width, event.height}, event.x, event.y));
      touchpad_.forget();
      break;
    case Kind::kFingerMoved:
      input_.move_mouse(touchpad_.move(
          input_.mouse(), common::Rect{0, 0, event.width, event.height}, event.x, event.y));
      break;
    case Kind::kText:
      typed_.add(event.key);
      break;
    case Kind::kAway:
      away();
      break;
    case Kind::kBack:
      back();
      break;
    case Kind::kNone:
      break;
  }
}

void WebHost::update_mouse(const PageEvent& event) {
  if (event.width == 0) return;
  // The canvas is the picture: the page keeps it at 4:3 and puts the bars around it.
  input_.move_mouse(
      common::to_driver(common::Rect{0, 0, event.width, event.height}, event.x, event.y));
}

void WebHost::away() {
  // Whatever was held when the player looked away must not stay down in the game.
  input_.drop_all();
  typed_.clear();
  pad_.hold_back();
  if (clock_.pause(common::PausedClock::kByFocus, real_us())) show_paused(true);
}

void WebHost::back() {
  if (clock_.resume(common::PausedClock::kByFocus, real_us())) show_paused(false);
}

bool WebHost::shows_machine() const {
  if (pc::video_mode() != shown_mode_) return false;
  if (shown_mode_ == kGraphicsMode)
    return std::memcmp(shown_dac_.data(), pc::dac(), shown_dac_.size()) == 0 &&
           std::memcmp(shown_screen_.data(), pc::graphics_screen(), shown_screen_.size()) == 0;
  // The text screen's colours are fixed: its cells are all it shows.
  return std::memcmp(shown_screen_.data(), pc::text_screen(), shown_screen_.size()) == 0;
}

void WebHost::keep_machine() {
  shown_mode_ = pc::video_mode();
  const auto* bytes = shown_mode_ == kGraphicsMode
                          ? pc::graphics_screen()
                          : reinterpret_cast<const std::uint8_t*>(pc::text_screen());
  const std::size_t size =
      shown_mode_ == kGraphicsMode
          ? std::size_t{320 * 200}
          : std::size_t{pc::kTextColumns * pc::kTextRows} * sizeof(pc::TextCell);
  shown_screen_.assign(bytes, bytes + size);
  std::copy_n(pc::dac(), shown_dac_.size(), shown_dac_.begin());
}

void WebHost::present_if_due() {
  if (!frame_due()) return;
  // Most polls come while the screen stands still: then there is nothing to convert.
  if (shows_machine()) return;
  keep_machine();
  screen_changed_ = true;
  // The name entry is told from what the screen shows, so it can only come or go with a new
  // screen.
  if (common::shows_name_entry() != at_name_entry_) {
    at_name_entry_ = !at_name_entry_;
    show_name_entry(at_name_entry_);
  }
  pc::render(frame_);
  if (frame_.width == shown_.width && frame_.height == shown_.height && frame_.rgb == shown_.rgb)
    return;
  show_frame(frame_);
  std::swap(shown_, frame_);
}

void WebHost::present() {
  keep_machine();
  pc::render(frame_);
  show_frame(frame_, true);
  std::swap(shown_, frame_);
}

}  // namespace quellix::web
