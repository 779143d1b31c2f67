// The machine's time under a host with a real clock: real time less the time the game stood
// still. A game that is not looked at stands still, its waits and its clock with it.
#pragma once

#include <cstdint>

namespace quellix::common {

class PausedClock {
 public:
  // Why the game stands still; while any of these holds, the machine's time does not move.
  static constexpr unsigned kByKey = 1;    // the player paused it
  static constexpr unsigned kByFocus = 2;  // the window or the page lost the player's attention

  // The machine's time when the host's real time is real_us.
  std::uint64_t now_us(std::uint64_t real_us) const {
    return (reasons_ ? paused_at_us_ : real_us) - paused_total_us_;
  }
  bool paused() const { return reasons_ != 0; }
  unsigned reasons() const { return reasons_; }

  // The game stands still for these reasons from real_us on (none: it goes on). True when that
  // stops a running game or starts a stopped one.
  bool set(unsigned reasons, std::uint64_t real_us);
  bool pause(unsigned reason, std::uint64_t real_us) { return set(reasons_ | reason, real_us); }
  bool resume(unsigned reason, std::uint64_t real_us) { return set(reasons_ & ~reason, real_us); }

 private:
  unsigned reasons_ = 0;
  std::uint64_t paused_at_us_ = 0;  // real time the pause began
  std::uint64_t paused_total_us_ = 0;
};

}  // namespace quellix::common
