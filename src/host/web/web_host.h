// The browser host: the page's clock and input, and the canvas, on the page's one thread. The
// game's waits give the page its turn (ASYNCIFY unwinds the game's stack meanwhile), so the
// page keeps drawing and taking input while the game waits.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "input_state.h"
#include "machine.h"
#include "page_bridge.h"
#include "paused_clock.h"
#include "touch_pointer.h"
#include "typed_text.h"
#include "web_pad.h"

namespace quellix::web {

class WebHost : public pc::Host {
 public:
  // stored_folder: the player's folder, which the browser's storage keeps (its files there are
  // saved across the page's tabs by turns).
  explicit WebHost(std::filesystem::path stored_folder);

  // The page's time since the host started, less the time the page was hidden or without focus:
  // a game that is not looked at stands still, its waits and its clock with it.
  std::uint64_t now_us() override;
  // The same clock, not counted as a look of the program's (see idle()).
  std::uint64_t peek_now_us() override;
  // Delivers the page's input; shows the screen when it changed and a frame has come.
  void poll() override;
  void wait_until(std::uint64_t until_us) override;
  void idle() override;
  // Every tab has a copy of the storage of its own, read when it loaded: a save waits for the
  // other tabs' saves to be over and reads the stored file again before the game makes its
  // table from it, as two desktop games take turns on the file itself.
  void file_update_starting(const char* name) override;
  // The hi-score file was replaced: it goes to the browser's storage before the game goes on,
  // so that a reload or a closed tab right after keeps it.
  void file_saved(const char* name) override;
  void file_update_ended(const char* name) override;

  // Puts the last picture on the canvas now (the program is over).
  void present();

 private:
  std::uint64_t real_us() const;
  std::uint64_t machine_us() const;
  // Where the file the program named lies, when the storage keeps it.
  std::optional<std::string> stored_path(const char* name) const;
  // Handles what the page queued; false when it had queued nothing.
  bool take_events();
  void handle(const PageEvent& event);
  void handle_key(const PageEvent& event);
  void update_mouse(const PageEvent& event);
  void away();
  void back();
  void present_if_due();
  // Whether the canvas has (or is about to get) the machine's screen as it is now: compares the
  // screen's bytes and palette with those last converted, and converts nothing.
  bool shows_machine() const;
  void keep_machine();
  // Gives the page its turn; a loop that never waits still lets the page breathe now and then.
  void yield(int ms);
  void breathe();

  std::filesystem::path stored_folder_;
  bool in_turn_ = false;
  double start_ms_;
  common::PausedClock clock_;
  double last_yield_ms_ = 0;
  bool idling_ = false;  // the last wait was idle(), not wait_until()
  // Since the program's last idle(): whether it looked at the clock, whether a poll handed the
  // machine something new (a key, a button, the mouse moved, a held-back release), and whether
  // the screen changed. A loop that idles can see nothing change but its input and the clock,
  // and is settled once a pass of it has changed nothing.
  bool clock_looked_ = false;
  bool delivered_ = false;
  bool screen_changed_ = false;

  common::InputState input_;
  WebPad pad_;
  common::RelativePointer touchpad_;
  common::TypedText typed_;
  bool at_name_entry_ = false;  // as the page was last told
  pc::Frame frame_;
  pc::Frame shown_;
  // What shown_ was converted from: the mode, its screen's bytes and the palette.
  int shown_mode_ = -1;
  std::vector<std::uint8_t> shown_screen_;
  std::array<std::uint8_t, 768> shown_dac_{};
};

}  // namespace quellix::web
