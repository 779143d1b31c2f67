/*
 * Tracks pauses: swapping one reason for another continues the same pause, whose length joins the
 * total when it ends.
 */
#include "paused_clock.h"

namespace quellix::common {

bool PausedClock::set(unsigned reasons, std::uint64_t real_us) {
  const bool was_paused = reasons_ != 0;
  reasons_ = reasons;
  if (paused() == was_paused) return false;
  if (paused())
    paused_at_us_ = real_us;
  else
    paused_total_us_ += real_us - paused_at_us_;
  return true;
}

}  // namespace quellix::common
