// Time of day, waits and the random generator.
#include "state.h"

namespace quellix::pc {

using detail::machine;

namespace {

// The PC's timer runs at 1,193,182 Hz divided by 65,536: the 18.2 Hz tick that the DOS clock
// counts. The time of day is the tick count turned back into hours, minutes, seconds and
// hundredths, so its hundredths change only when a tick passes.
constexpr std::uint64_t kTimerHz = 1193182;
constexpr std::uint64_t kTickDivisor = 65536;
constexpr std::uint64_t kDayUs = 24ULL * 60 * 60 * 1000000;

std::uint64_t ticks_since_midnight() {
  const std::uint64_t us = (machine().day_origin_us + detail::now_us()) % kDayUs;
  return static_cast<std::uint64_t>((static_cast<unsigned __int128>(us) * kTimerHz) /
                                    (kTickDivisor * 1000000ULL));
}

std::uint32_t next_random() {
  // PCG-XSH-RR: small, fast and the same on every machine and compiler.
  std::uint64_t old = machine().rng;
  machine().rng = old * 6364136223846793005ULL + 1442695040888963407ULL;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

}  // namespace

void gettime(time* t) {
  detail::poll_host();
  const std::uint64_t ticks = ticks_since_midnight();
  const std::uint64_t hundredths = ticks * kTickDivisor * 100 / kTimerHz;
  t->ti_hund = static_cast<unsigned char>(hundredths % 100);
  t->ti_sec = static_cast<unsigned char>(hundredths / 100 % 60);
  t->ti_min = static_cast<unsigned char>(hundredths / 6000 % 60);
  t->ti_hour = static_cast<unsigned char>(hundredths / 360000 % 24);
}

void delay(unsigned ms) {
  Host* host = machine().host;
  if (!host) return;
  host->wait_until(host->now_us() + static_cast<std::uint64_t>(ms) * 1000);
}

void idle() {
  if (machine().host) machine().host->idle();
}

int random(int n) {
  if (n <= 0) return 0;
  // Lemire's multiply-shift: uniform enough for n far below 2^32, and exact in its bounds.
  return static_cast<int>((static_cast<std::uint64_t>(next_random()) * static_cast<unsigned>(n)) >>
                          32);
}

void randomize() {
  machine().rng = ticks_since_midnight() * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL;
  next_random();
}

}  // namespace quellix::pc
