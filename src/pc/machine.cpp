/*
 * Keeps the single Machine that the PC's calls work on, and lets a host attach itself, reset the
 * machine and read its state. Time and pending input are asked of the attached host; with none,
 * the clock reads 0 and polling does nothing.
 */
#include "state.h"

namespace quellix::pc {

namespace detail {

Machine& machine() {
  static Machine m;
  return m;
}

void poll_host() {
  if (machine().host) machine().host->poll();
}

std::uint64_t now_us() { return machine().host ? machine().host->now_us() : 0; }

}  // namespace detail

using detail::machine;

void attach_host(Host* host) { machine().host = host; }

InputTap* attach_input_tap(InputTap* tap) {
  InputTap* previous = machine().tap;
  machine().tap = tap;
  return previous;
}

void reset_machine() {
  Host* host = machine().host;
  InputTap* tap = machine().tap;
  // The assignment wipes the host and tap too, so they are copied first and put back after.
  machine() = detail::Machine{};
  machine().host = host;
  machine().tap = tap;
  machine().vector9 = detail::bios_keyboard_isr;
  // The frame buffer lies outside Machine, so the assignment above does not clear it.
  for (auto& b : vga_ram) b = 0;
  detail::load_default_palette();
  detail::console_clear();
}

void set_time_of_day(int hour, int minute, int second, int hundredth) {
  // For example, 01:02:03.04 is 3,723 seconds and 4 hundredths, stored as 3,723,040,000
  // microseconds.
  machine().day_origin_us =
      ((static_cast<std::uint64_t>(hour) * 60 + static_cast<std::uint64_t>(minute)) * 60 +
       static_cast<std::uint64_t>(second)) *
          1000000ULL +
      static_cast<std::uint64_t>(hundredth) * 10000ULL;
}

int video_mode() { return machine().mode; }
const std::uint8_t* dac() { return machine().dac.data(); }
const std::uint8_t* graphics_screen() { return vga_ram; }
const TextCell* text_screen() { return machine().text.data(); }
std::uint64_t eoi_count() { return machine().eoi; }
bool program_opened(const char* name) { return machine().opened.count(name) > 0; }

[[noreturn]] void exit(int status) { throw ProgramEnd{status}; }

}  // namespace quellix::pc
