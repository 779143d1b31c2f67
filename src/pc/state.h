// Internal: the one machine and the helpers its parts share. Not for the game or the hosts.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <set>
#include <string>

#include "dos.h"
#include "machine.h"

namespace quellix::pc::detail {

struct Machine {
  Host* host = nullptr;
  InputTap* tap = nullptr;

  int mode = kModeText;
  std::array<std::uint8_t, 768> dac{};
  int dac_index = 0;  // entry the next 0x3C9 write goes to
  int dac_component = 0;

  std::array<TextCell, kTextColumns * kTextRows> text{};
  // The terminal's side of the console: whether its last line is still open, and on which
  // stream the program wrote last.
  bool terminal_line_open = false;
  std::FILE* last_stream = nullptr;
  bool console_answered = false;  // a key was read through getch since the last output
  int cursor_col = 0;
  int cursor_row = 0;

  isr vector9 = nullptr;
  std::uint8_t port60 = 0;
  std::uint64_t eoi = 0;
  std::deque<int> key_buffer;  // the system's keyboard buffer, read by getch
  bool shift_down = false;

  std::uint16_t mouse_buttons = 0;
  std::uint16_t mouse_x = 0;
  std::uint16_t mouse_y = 0;

  std::uint64_t day_origin_us = 0;  // time of day at now_us() == 0, in microseconds
  std::set<std::string> opened;     // names the program gave fopen, as it gave them
  std::uint64_t rng = 0x853c49e6748fea9bULL;
};

Machine& machine();

// The program enters the PC where input may arrive.
void poll_host();
std::uint64_t now_us();

// The system's keyboard routine, installed at vector 9 on power-on.
void bios_keyboard_isr();

// Loads the mode-19 default palette into the DAC.
void load_default_palette();
// Console output onto the current screen.
void console_write(std::string_view text);
void console_clear();
// The screen is cleared: a line the program left open on the terminal ends there too, so that
// what comes next on the terminal starts a line of its own.
void end_terminal_line();

}  // namespace quellix::pc::detail
