// The keyboard controller, interrupt vector 9 and the system's own keyboard routine.
#include "state.h"

namespace quellix::pc {

using detail::machine;

namespace {

// Set-1 make codes to the characters the system's routine buffers (US layout; letters arrive
// already translated to their US positions by the host).
// clang-format off
constexpr char kPlain[0x3A] = {
    0,   27,  '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '-', '=', 8,   9,
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p', '[', ']', 13,  0,   'a', 's',
    'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', '\'', '`', 0,  '\\', 'z', 'x', 'c', 'v',
    'b', 'n', 'm', ',', '.', '/', 0,   '*', 0,   ' '};
constexpr char kShifted[0x3A] = {
    0,   27,  '!', '@', '#', '$', '%', '^', '&', '*', '(', ')', '_', '+', 8,   9,
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '{', '}', 13,  0,   'A', 'S',
    'D', 'F', 'G', 'H', 'J', 'K', 'L', ':', '"', '~', 0,   '|', 'Z', 'X', 'C', 'V',
    'B', 'N', 'M', '<', '>', '?', 0,   '*', 0,   ' '};
// clang-format on

constexpr std::uint8_t kLeftShift = 0x2A;
constexpr std::uint8_t kRightShift = 0x36;

}  // namespace

void detail::bios_keyboard_isr() {
  const std::uint8_t code = inportb(0x60);
  const std::uint8_t key = code & 0x7F;
  const bool make = code < 0x80;
  if (key == kLeftShift || key == kRightShift) {
    machine().shift_down = make;
  } else if (make && code < sizeof kPlain) {
    const char c = machine().shift_down ? kShifted[code] : kPlain[code];
    // The buffer holds 15 keys, as the BIOS's does; more are dropped.
    if (c != 0 && machine().key_buffer.size() < 15) machine().key_buffer.push_back(c);
  }
  outportb(0x20, 0x20);
}

isr getvect(int vector) { return vector == 9 ? machine().vector9 : nullptr; }

void setvect(int vector, isr routine) {
  if (vector == 9) machine().vector9 = routine;
}

void deliver_scancode(std::uint8_t byte) {
  if (machine().tap && !machine().tap->scancode(byte)) return;
  machine().port60 = byte;
  if (machine().vector9) machine().vector9();
}

int getch() {
  auto& buffer = machine().key_buffer;
  // Without a host nothing can ever arrive; do not hang.
  while (buffer.empty()) {
    if (!machine().host) return 0;
    idle();
  }
  const int c = buffer.front();
  buffer.pop_front();
  machine().console_answered = true;
  return c;
}

}  // namespace quellix::pc
