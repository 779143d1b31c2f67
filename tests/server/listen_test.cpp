// The server's listening socket. While the server is held up (its accepting thread waiting for
// the processor on a busy machine, here made sure of with SIGSTOP) the kernel keeps taking
// connections for it; every client that connected meanwhile is answered once it runs again,
// none is reset. And a port already served is not shared with a second server.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "server_test_support.h"

namespace quellix::scores::testing {
namespace {

// The connections made and not yet taken on the loopback port: the receive queue that
// /proc/net/tcp gives a listening socket. -1 when nothing listens there.
int waiting_connections(int port) {
  std::ifstream in("/proc/net/tcp");
  std::string line;
  std::getline(in, line);  // the heading
  char wanted[8];
  std::snprintf(wanted, sizeof wanted, ":%04X", static_cast<unsigned>(port));
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues;
    fields >> slot >> local >> remote >> state >> queues;
    const std::size_t colon = queues.find(':');
    if (state == "0A" && local.ends_with(wanted) && colon != std::string::npos)
      return std::stoi(queues.substr(colon + 1), nullptr, 16);
  }
  return -1;
}

TEST_P(ServerTest, ClientsThatConnectWhileTheServerIsHeldUpAreAllAnswered) {
  start();
  // As many as connect in the first moments of a busy evening; each sends a request the server
  // reads whole before it answers, its body in segments of its own.
  constexpr int kClients = 64;
  const std::string body(48 * 1024, 'x');
  server_->suspend();
  std::mutex mutex;
  std::vector<std::string> answers;
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&] {
      auto c = client();
      // Refused for its name: an answer that needs no replay, after the body has come in.
      const auto r = submit(*c, "not a name!", body);
      std::lock_guard lock(mutex);
      answers.push_back(r ? std::to_string(r->status) + " " + json_of(r).value("error", "")
                          : "no answer: " + httplib::to_string(r.error()));
    });
  }
  // Every one of them waits in the kernel's queue, none turned away to retry its connection.
  int waiting = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waiting < kClients && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    waiting = waiting_connections(server_->port());
  }
  EXPECT_EQ(waiting, kClients) << "connections held for the server while it did not run";
  server_->resume();
  for (auto& t : clients) t.join();
  ASSERT_EQ(answers.size(), std::size_t{kClients});
  const std::string refused = "400 the name must be";
  for (const std::string& answer : answers) EXPECT_EQ(answer.rfind(refused, 0), 0u) << answer;
}

TEST_P(ServerTest, ASecondServerOnAPortInUseDoesNotStart) {
  start();
  const std::string address = "127.0.0.1:" + std::to_string(server_->port());
  try {
    ServerProcess second(db_, {"--listen", address});
    ADD_FAILURE() << "a second server listens on " << address;
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot listen on " + address), std::string::npos)
        << e.what();
  }
  // And the first serves on as it did.
  const auto r = client()->Get("/api/table");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
}

}  // namespace
}  // namespace quellix::scores::testing
