// table_readers URL READERS SECONDS [PATH]: READERS clients at once, each with a connection of
// its own kept open (made, with a first answer, before the clock starts), ask for PATH (default
// /api/table?limit=20) one request after another for SECONDS; prints the answers' count, the
// failures, the answers a second and the median, 99th percentile and slowest answer time in
// milliseconds. A client's first failure is said on standard error with its reason.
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

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: table_readers URL READERS SECONDS [PATH]\n");
    return 2;
  }
  const std::string url = argv[1];
  const int readers = std::atoi(argv[2]);
  const double seconds = std::atof(argv[3]);
  const std::string path = argc > 4 ? argv[4] : "/api/table?limit=20";
  if (readers <= 0 || seconds <= 0) {
    std::fprintf(stderr, "table_readers: readers and seconds above 0\n");
    return 2;
  }

  std::mutex mutex;
  std::vector<double> times;
  std::atomic<long> failures{0};
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  Clock::time_point start;
  Clock::time_point end;
  std::vector<std::thread> threads;
  for (int r = 0; r < readers; ++r) {
    threads.emplace_back([&, r] {
      httplib::Client client(url);
      client.set_keep_alive(true);
      client.set_read_timeout(60, 0);
      // What is timed is the answers to readers already there, not the making of a hundred
      // connections at once.
      client.Get(path.c_str());
      ++ready;
      while (!go.load()) std::this_thread::yield();
      std::vector<double> mine;
      bool said = false;
      while (Clock::now() < end) {
        const auto t0 = Clock::now();
        const auto answer = client.Get(path.c_str());
        const auto t1 = Clock::now();
        if (!answer || answer->status != 200) {
          ++failures;
          if (!said) {
            said = true;
            const std::string why = answer ? "status " + std::to_string(answer->status)
                                           : httplib::to_string(answer.error());
            std::fprintf(stderr, "table_readers: reader %d: %s after %.0f ms\n", r, why.c_str(),
                         ms_between(start, t1));
          }
          continue;
        }
        mine.push_back(ms_between(t0, t1));
      }
      std::lock_guard lock(mutex);
      times.insert(times.end(), mine.begin(), mine.end());
    });
  }
  while (ready.load() < readers) std::this_thread::yield();
  start = Clock::now();
  end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  go = true;
  for (auto& t : threads) t.join();
  const double elapsed = ms_between(start, Clock::now()) / 1000;

  std::sort(times.begin(), times.end());
  const auto at = [&](double share) {
    if (times.empty()) return 0.0;
    const auto i = static_cast<std::size_t>(share * static_cast<double>(times.size()));
    return times[std::min(times.size() - 1, i)];
  };
  std::printf(
      "answers %zu failures %ld per_second %.0f median_ms %.2f p99_ms %.2f slowest_ms %.2f\n",
      times.size(), failures.load(), static_cast<double>(times.size()) / elapsed, at(0.5), at(0.99),
      times.empty() ? 0.0 : times.back());
  return 0;
}
