// table_readers URL READERS SECONDS [PATH]: READERS clients at once, each asking for PATH
// (default /api/table?limit=20) again and again for SECONDS; prints the answers' count, the
// failures and the median and 99th percentile of the answer time in milliseconds.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: table_readers URL READERS SECONDS [PATH]\n");
    return 2;
  }
  const std::string url = argv[1];
  const int readers = std::atoi(argv[2]);
  const double seconds = std::atof(argv[3]);
  const std::string path = argc > 4 ? argv[4] : "/api/table?limit=20";
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  std::mutex mutex;
  std::vector<double> times;
  std::atomic<long> failures{0};
  std::vector<std::thread> threads;
  for (int r = 0; r < readers; ++r) {
    threads.emplace_back([&] {
      httplib::Client client(url);
      client.set_keep_alive(true);
      std::vector<double> mine;
      while (Clock::now() < end) {
        const auto t0 = Clock::now();
        const auto res = client.Get(path.c_str());
        const auto t1 = Clock::now();
        if (!res || res->status != 200) {
          ++failures;
          continue;
        }
        mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      }
      std::lock_guard lock(mutex);
      times.insert(times.end(), mine.begin(), mine.end());
    });
  }
  for (auto& t : threads) t.join();
  std::sort(times.begin(), times.end());
  auto at = [&](double q) {
    return times.empty() ? 0.0 : times[std::min(times.size() - 1, std::size_t(q * times.size()))];
  };
  std::printf("answers %zu failures %ld per_second %.0f median_ms %.2f p99_ms %.2f\n", times.size(),
              failures.load(), times.size() / seconds, at(0.5), at(0.99));
  return 0;
}
