// The machine behind dos.h, as a host sees it. A host supplies time and input and shows what
// the machine displays; it knows nothing of the game, and the game knows nothing of it.
#pragma once

#include <cstdint>
#include <vector>

namespace quellix::pc {

// Unwinds the program to its host: thrown by exit(), and by a host that ends the run (the window
// was closed, the input script is over). Nothing of the game catches it.
struct ProgramEnd {
  int status;
};

class Host {
 public:
  virtual ~Host() = default;
  // Machine time in microseconds since the host started. It may stand still (a paused window).
  virtual std::uint64_t now_us() = 0;
  // The same clock looked at by whoever wraps this host, not by the machine: a host that answers
  // the machine's looks from a list (a replay) must not count it as one.
  virtual std::uint64_t peek_now_us() { return now_us(); }
  // The program has entered the PC where input may arrive: deliver what is pending.
  virtual void poll() = 0;
  // Let machine time run until now_us() >= until_us, delivering input meanwhile.
  virtual void wait_until(std::uint64_t until_us) = 0;
  // The program gives its time slice away (a loop waiting for input).
  virtual void idle() = 0;
  // The program is about to read a file and replace it with what it makes of it (name as it
  // gave it, relative to the current folder). A host whose disk other programs share through
  // copies of their own, which no file lock reaches (a browser's tabs), takes its turn here and
  // brings its copy up to date; file_update_ended follows, saved or not.
  virtual void file_update_starting(const char* name) { static_cast<void>(name); }
  // The program has replaced a file (name as it gave it, relative to the current folder) and
  // it is on disk. A host whose disk is not a disk (a browser's storage) makes it last here.
  virtual void file_saved(const char* name) { static_cast<void>(name); }
  // The update file_update_starting began is over, the file saved (file_saved came first) or
  // not: the turn is given back.
  virtual void file_update_ended(const char* name) { static_cast<void>(name); }
};

// The host that drives the machine from now on (nullptr: none; time then stands still).
void attach_host(Host* host);
// Power-on state: text mode, empty screens, the system's keyboard routine at vector 9, no keys
// buffered, mouse at (0, 0) with no button down, clock at 00:00:00.00.
void reset_machine();
// Sets the time of day that corresponds to now_us() == 0.
void set_time_of_day(int hour, int minute, int second, int hundredth);

// ---- input, from the host -----------------------------------------------------------------------

// One byte from the keyboard controller: latched at port 0x60, then the routine installed at
// vector 9 runs, as a hardware interrupt would.
void deliver_scancode(std::uint8_t byte);
// The mouse as the driver reports it: button bits, x 0..639, y 0..199 (clamped).
void set_mouse(std::uint16_t buttons, int x, int y);

// Sees every input on its way in, before the machine acts on it, and may hold it back: what a
// recorder needs to keep a run, and what a replay needs to keep the player's own hands out of it.
class InputTap {
 public:
  virtual ~InputTap() = default;
  // A keyboard byte; false: it never reaches the controller.
  virtual bool scancode(std::uint8_t byte) = 0;
  // The mouse as it is about to be, already clamped to the driver's range; false: it stays as
  // it was.
  virtual bool mouse(std::uint16_t buttons, std::uint16_t x, std::uint16_t y) = 0;
};
// The tap every delivery passes from now on (nullptr: none); returns the one before, which a
// tap asks first if it wants taps to stack. It outlives reset_machine.
InputTap* attach_input_tap(InputTap* tap);

// ---- what the machine shows ------------------------------------------------------------------

int video_mode();
// 256 entries of red, green, blue, each 0..63.
const std::uint8_t* dac();
// The 64,000 visible bytes of the graphics screen (mode 19), row by row.
const std::uint8_t* graphics_screen();

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
struct TextCell {
  std::uint8_t ch;
  std::uint8_t attr;
};
const TextCell* text_screen();

// The display as 0xRRGGBB pixels: 320 x 200 in mode 19, 640 x 200 (8 x 8 cells) in mode 3.
// Six-bit DAC components are shown at full range (63 becomes 255).
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
};
void render(Frame& out);

// Whether the program read a key through getch after it last wrote to the console: its last
// words have been answered, and a host that keeps them up after the end need not wait again.
bool console_answered();

// Whether the program has asked to open the file name (as it gave it, found or not) since the
// machine was reset.
bool program_opened(const char* name);

// Count of end-of-interrupt commands the interrupt controller has seen.
std::uint64_t eoi_count();

// ---- the disk --------------------------------------------------------------------------------

// Removes the temporaries that saves of the file name (relative to the current folder) left
// beside it when they were cut off (the program killed half-way): name.XXXXXX, as replace_file
// makes them. Only while no other program is saving that file (its savers' lock is free), so a
// save under way keeps its own; returns how many were removed. For a host, at its start.
int remove_stale_temporaries(const char* name);

}  // namespace quellix::pc
