// What the program asks of its page: the page's input, its clock, its canvas, its storage and
// its messages. The page's side lives in page/page.js.
#pragma once

#include <cstdint>
#include <string>

#include "gamepad.h"
#include "machine.h"

namespace quellix::web {

// One thing the player did, as the page queued it.
struct PageEvent {
  enum class Kind : int {
    kNone = 0,
    kKeyDown = 1,
    kKeyRepeat = 2,
    kKeyUp = 3,
    kMouseMove = 4,
    kButtonDown = 5,
    kButtonUp = 6,
    kAway = 7,  // the tab went hidden or lost the focus
    kBack = 8,  // and came back
    // A finger on the picture: the cursor goes with its centre under (x, y).
    kFingerAt = 9,
    // A finger dragged over the touchpad by (x, y), in the units of (width, height).
    kFingerMoved = 10,
    // Text from the page's text field, in key: letters, digits, spaces, '\b' Backspace, '\r'
    // Enter.
    kText = 11,
  };
  Kind kind = Kind::kNone;
  int button = 0;  // driver bit
  // The mouse over the canvas, in CSS pixels from its top left corner, and the canvas's size; a
  // finger's in finer units of the page's choosing, the same for both. A button with a width
  // of 0 leaves the cursor where it is (a tap presses where the finger already put it).
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string code;  // KeyboardEvent.code
  std::string key;   // KeyboardEvent.key
};

// The oldest event the page has queued; kind kNone when there is none.
PageEvent take_event();
// A setting from the page's address (?name=value), empty when it is not there.
std::string page_setting(const char* name);
// Milliseconds of the page's clock.
double page_now_ms();
// True when the page can take a frame: the last one it was given is on the canvas.
bool frame_due();
// Puts the frame on the canvas (its size follows the frame's) at the next animation frame, or
// now.
void show_frame(const pc::Frame& frame, bool now = false);
// The "paused" sign on the page, or off it.
void show_paused(bool paused);
// The program is over: its status, and the page's "play again".
void show_end(int status);
// A failure of the page itself, in words on the page.
void show_failure(const std::string& message);
// The saves of a file the storage keeps take turns across the page's tabs and windows: waits
// until no other is saving (or a few seconds have passed), then brings the file at path (the
// player's folder) up to date from the storage, where another tab may have saved it since this
// one read it. A storage that cannot be used, or does not answer, leaves the file as it is.
void take_storage_turn(const std::string& path);
// Puts the file at path in the browser's storage and waits until it is there, or until the
// page gave up on a storage that did not answer (a failure is said on the page).
void store_file(const std::string& path);
// The same for a file taken out of the player's folder: the storage forgets it too.
void forget_file(const std::string& path);
// The save is over: the next tab may take its turn.
void end_storage_turn();
// A picture of a script's shot, kept for whoever looks at the page.
void keep_shot(const std::string& name, const pc::Frame& frame, int scale);
// The script is over.
void script_finished(int status, const std::string& message);
// The page's game controllers as they are now (the Gamepad API's standard layout); false when
// none is connected.
bool read_pad(common::PadReading& reading);
// Whether the page reads the pads from now on: while it does, the browser looks at them many
// times a second on a thread of its own. Off, read_pad finds none.
void watch_pads(bool on);
// The on-screen keyboard's keys, a row a line, labels apart by a space.
void set_keyboard_keys(const std::string& rows);
// The on-screen keyboard on the page with the key at (row, column) chosen, or off it (-1).
void show_keyboard(int row, int column);
// The game is at its name entry, or has left it: the page offers its text field there.
void show_name_entry(bool shown);
// Gives the page its turn for about ms milliseconds (0: just long enough for its events).
void sleep_ms(int ms);
// Gives the page its turn until the player does something, or ms milliseconds have passed (ms
// < 0: no limit), or, with for_frame, the page has put the last frame on the canvas and can
// take another.
void wait_for_input(int ms, bool for_frame);

}  // namespace quellix::web
