// How often one address may send a game to verify: a bucket of tokens per address, refilled at
// a steady rate, so a burst is allowed and a flood is not.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace quellix::scores {

class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;
  // per_minute tokens a minute, at most burst at once; per_minute 0 lets everything through.
  RateLimit(double per_minute, double burst);
  // True when address may go ahead now (and a token is taken).
  bool allow(const std::string& address, Clock::time_point now = Clock::now());
  // Seconds until the address has a token again.
  int retry_after_s() const;

 private:
  struct Bucket {
    double tokens;
    Clock::time_point last;
  };
  double per_second_;
  double burst_;
  std::mutex mutex_;
  std::map<std::string, Bucket> buckets_;
};

}  // namespace quellix::scores
