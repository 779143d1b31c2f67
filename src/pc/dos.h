// The PC as the game sees it: the handful of run-time library calls and hardware touches a
// DOS program of ours makes. Everything here behaves the way the game expects of a VGA PC with a
// mouse driver; the machine behind it (machine.h) is what a host drives.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace quellix::pc {

// ---- video -----------------------------------------------------------------------------------

// The VGA frame buffer at segment A000: 65,536 bytes, of which offsets 0..63,999 are the visible
// 320 x 200 picture in mode 19. The rest is real memory that keeps what is written and is never
// shown, so every 16-bit offset is a valid place to read or write.
inline constexpr int kVgaBytes = 65536;
extern unsigned char vga_ram[kVgaBytes];

inline constexpr int kModeText = 3;       // 80 x 25 colour text
inline constexpr int kModeGraphics = 19;  // 320 x 200, 256 colours

// Switches the display mode. Mode 19 clears the frame buffer to 0 and loads the default palette;
// mode 3 clears the text screen. Other modes are ignored.
void textmode(int mode);

// ---- ports -----------------------------------------------------------------------------------

// 0x3C8 (DAC write index), 0x3C9 (DAC data, three writes per entry) and 0x20 (interrupt
// controller: 0x20 is the end of interrupt) are wired; other ports ignore writes.
void outportb(unsigned port, unsigned char value);
// 0x60 returns the keyboard byte being delivered; other ports read 0xFF.
unsigned char inportb(unsigned port);

// ---- interrupts ------------------------------------------------------------------------------

using isr = void (*)();
isr getvect(int vector);
void setvect(int vector, isr routine);

struct WORDREGS {
  std::uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
union REGS {
  WORDREGS x;
};
// Software interrupt. Only 0x33 (the mouse driver) answers; function 3 returns the buttons in bx
// (1 left, 2 right, 4 middle), x in cx (0..639) and y in dx (0..199).
int int86(int intno, REGS* in, REGS* out);

// ---- time ------------------------------------------------------------------------------------

// The DOS time of day. The field order is the one the run-time library uses.
struct time {
  unsigned char ti_min;
  unsigned char ti_hour;
  unsigned char ti_hund;
  unsigned char ti_sec;
};
// Reads the clock, which advances with the 18.2 Hz timer tick like the DOS clock: the
// hundredths change about 18 times a second, never in between.
void gettime(time* t);
// Waits ms milliseconds; the host stays responsive and may present meanwhile.
void delay(unsigned ms);
// Uniform integer in 0 .. n - 1 (0 for n <= 0).
int random(int n);
// Seeds random() from the clock.
void randomize();
// Gives the time slice away. Loops that wait for input and call nothing else call this.
void idle();

// ---- files ---------------------------------------------------------------------------------

// Opens a file as DOS opens one: a folder is not a file, and opening one fails (nullptr).
std::FILE* fopen(const char* name, const char* mode);

// Replaces the file name with bytes, all or nothing: on any failure the old file stays as it was
// and false comes back. A file this user may not write, or a folder, cannot be replaced. The new
// file keeps the old one's permissions; a link keeps its place, and the file it points to is
// the one replaced. The host hears of every file so saved.
bool replace_file(const char* name, std::string_view bytes);

// The same, for contents made from what the file holds at the moment of saving: make is given
// the old contents (nullptr when the file is missing or cannot be read) and returns the new.
// Savers of one file take turns (an advisory lock on the file, or on its folder while there is
// no file yet), so what another program saved a moment ago is in what make is given, and
// nothing of it is lost. (A folder this user may write but not read has no lock to take.)
using MakeContents = std::function<std::string(const std::string* current)>;
bool update_file(const char* name, const MakeContents& make);

// ---- console ---------------------------------------------------------------------------------

// Clears the console's screen and sends its cursor home: the text screen in mode 3, the whole
// picture in mode 19, where the console's text is drawn into the picture.
void clrscr();
// Text to standard output / standard error. Both also appear on the console: on the text
// screen in mode 3, or drawn with the display's own 8 x 8 font in mode 19, as a BIOS does.
void write_stdout(std::string_view text);
void write_stderr(std::string_view text);
// Waits for one key through the system's keyboard buffer. Keys reach that buffer only while the
// system's own keyboard routine is installed at vector 9.
int getch();

// Ends the program with a status. The host tears down cleanly; nothing after this runs.
[[noreturn]] void exit(int status);

}  // namespace quellix::pc

namespace quellix {
// The game calls these by their plain names, as a DOS program would.
using pc::clrscr;
using pc::delay;
using pc::exit;
using pc::fopen;
using pc::getch;
using pc::gettime;
using pc::getvect;
using pc::idle;
using pc::inportb;
using pc::int86;
using pc::isr;
using pc::outportb;
using pc::random;
using pc::randomize;
using pc::REGS;
using pc::replace_file;
using pc::setvect;
using pc::textmode;
using pc::time;
using pc::update_file;
using pc::write_stderr;
using pc::write_stdout;
}  // namespace quellix
