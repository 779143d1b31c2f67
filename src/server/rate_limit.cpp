#include "rate_limit.h"

#include <algorithm>
#include <cmath>

namespace quellix::scores {

RateLimit::RateLimit(double per_minute, double burst)
    : per_second_(per_minute / 60.0), burst_(std::max(burst, 1.0)) {}

bool RateLimit::allow(const std::string& address, Clock::time_point now) {
  if (per_second_ <= 0) return true;
  std::lock_guard lock(mutex_);
  // Full buckets tell nothing: forget them now and then, so the map holds only the addresses
  // that sent something lately, however many have ever come.
  if (buckets_.size() > 10000) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      const double seconds = std::chrono::duration<double>(now - it->second.last).count();
      if (it->second.tokens + seconds * per_second_ >= burst_)
        it = buckets_.erase(it);
      else
        ++it;
    }
  }
  auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& b = it->second;
  if (!fresh) {
    const double seconds = std::chrono::duration<double>(now - b.last).count();
    b.tokens = std::min(burst_, b.tokens + std::max(seconds, 0.0) * per_second_);
    b.last = now;
  }
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

int RateLimit::retry_after_s() const {
  if (per_second_ <= 0) return 0;
  return static_cast<int>(std::ceil(1.0 / per_second_));
}

}  // namespace quellix::scores
