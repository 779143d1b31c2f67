// table_readers HOST PORT READERS SECONDS PATH: READERS threads, each with a connection of its
// own kept open (made, with a first request, before the clock starts), ask for PATH one request
// after another for SECONDS, and the answer times of them all come out as one line: requests, requests a second, median, p99 and the slowest, in
// milliseconds, and how many answers were not 200.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double at(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  const auto i = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: table_readers HOST PORT READERS SECONDS PATH\n");
    return 2;
  }
  const std::string host = argv[1];
  const int port = std::atoi(argv[2]);
  const int readers = std::atoi(argv[3]);
  const double seconds = std::atof(argv[4]);
  const std::string path = argv[5];
  if (port <= 0 || readers <= 0 || seconds <= 0) {
    std::fprintf(stderr, "table_readers: a port, readers and seconds above 0\n");
    return 2;
  }

  std::vector<std::vector<double>> times(static_cast<std::size_t>(readers));
  std::vector<int> failed(static_cast<std::size_t>(readers), 0);
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  Clock::time_point end;
  std::vector<std::thread> threads;
  for (int r = 0; r < readers; ++r) {
    threads.emplace_back([&, r] {
      httplib::Client client(host, port);
      client.set_keep_alive(true);
      client.set_read_timeout(60, 0);
      auto& mine = times[static_cast<std::size_t>(r)];
      // The connection is made, and the first answer had, before the clock starts: what is
      // timed is the answers to readers already there, not the making of a hundred connections.
      if (!client.Get(path.c_str())) ++failed[static_cast<std::size_t>(r)];
      ++ready;
      while (!go.load()) std::this_thread::yield();
      while (Clock::now() < end) {
        const auto start = Clock::now();
        const auto answer = client.Get(path.c_str());
        const auto took = std::chrono::duration<double, std::milli>(Clock::now() - start);
        if (!answer || answer->status != 200) {
          if (failed[static_cast<std::size_t>(r)]++ == 0) {
            const std::string what = answer ? "status " + std::to_string(answer->status)
                                            : httplib::to_string(answer.error());
            std::fprintf(stderr, "table_readers: reader %d: %s after %.0f ms\n", r, what.c_str(),
                         std::chrono::duration<double, std::milli>(Clock::now() - start).count());
          }
        }
        mine.push_back(took.count());
      }
    });
  }
  while (ready.load() < readers) std::this_thread::yield();
  const auto start = Clock::now();
  end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  go = true;
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  std::vector<double> all;
  int failures = 0;
  for (std::size_t r = 0; r < times.size(); ++r) {
    all.insert(all.end(), times[r].begin(), times[r].end());
    failures += failed[r];
  }
  std::sort(all.begin(), all.end());
  std::printf(
      "requests %zu, %.0f a second, median %.2f ms, p99 %.2f ms, slowest %.2f ms, not 200: %d\n",
      all.size(), static_cast<double>(all.size()) / elapsed, at(all, 0.5), at(all, 0.99),
      all.empty() ? 0.0 : all.back(), failures);
  return failures == 0 ? 0 : 1;
}
