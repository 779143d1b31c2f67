// The server under load: many clients at once, every one answered and every accepted game in
// the table once, no replay past its limits; and killed in the middle of it, nothing accepted
// lost when it comes back.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "server_test_support.h"

namespace quellix::scores::testing {
namespace {

using nlohmann::json;

// Distinct games: the same play started at other times of day.
const std::vector<std::string>& distinct_games() {
  static const std::vector<std::string> games = [] {
    std::vector<std::string> out;
    for (int i = 0; i < 10; ++i) {
      const std::string when = "1" + std::to_string(i) + ":2" + std::to_string(i) + ":00";
      out.push_back(record_game(kScoredGame, when).recording);
    }
    return out;
  }();
  return games;
}

std::map<std::string, std::int64_t> used_of(const std::string& header) {
  std::map<std::string, std::int64_t> out;
  std::istringstream in(header);
  std::string field;
  while (in >> field) {
    const auto eq = field.find('=');
    if (eq != std::string::npos) out[field.substr(0, eq)] = std::stoll(field.substr(eq + 1));
  }
  return out;
}

TEST_P(ServerTest, TwoHundredSubmissionsFromTwentyClientsAtOnce) {
  constexpr int kWorkers = 3, kCpuLimit = 20, kMemoryMb = 512;
  start({"--rate", "0", "--workers", std::to_string(kWorkers), "--threads", "24", "--cpu-limit",
         std::to_string(kCpuLimit), "--memory-limit", std::to_string(kMemoryMb), "--queue-wait",
         "120000"});
  const auto& games = distinct_games();
  constexpr int kClients = 20, kEach = 10;
  std::mutex mutex;
  std::vector<std::string> faults;
  std::map<std::int64_t, std::string> accepted;  // id -> the recording it is
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < kClients; ++t) {
    clients.emplace_back([&, t] {
      auto c = client();
      for (int i = 0; i < kEach; ++i) {
        const std::string& game = games[static_cast<std::size_t>(t + i) % games.size()];
        const auto r = submit(*c, "C" + std::to_string(t), game);
        std::lock_guard lock(mutex);
        if (!r) {
          faults.push_back("no answer: " + httplib::to_string(r.error()));
          continue;
        }
        ++answered;
        if (r->status != 200 && r->status != 201) {
          faults.push_back(std::to_string(r->status) + " " + r->body);
          continue;
        }
        const json j = json_of(r);
        const std::int64_t id = j["id"];
        if (accepted.count(id) && accepted[id] != game) faults.push_back("one id, two games");
        accepted[id] = game;
        // The first answer for a file verified it; later ones found it in the table.
        if (r->status == 201) {
          const auto used = used_of(r->get_header_value("X-Quellix-Verification"));
          if (used.at("running") > kWorkers) faults.push_back("more replays at once than workers");
          if (used.at("cpu_ms") > kCpuLimit * 1000) faults.push_back("a replay past its CPU time");
          if (used.at("rss_kb") > kMemoryMb * 1024) faults.push_back("a replay past its memory");
        }
      }
    });
  }
  for (auto& th : clients) th.join();
  EXPECT_EQ(answered.load(), kClients * kEach);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
  EXPECT_EQ(accepted.size(), games.size());

  const json table = json_of(client()->Get("/api/table?limit=100"));
  ASSERT_EQ(table.size(), games.size());
  std::set<std::int64_t> listed;
  for (const json& e : table) listed.insert(e["id"].get<std::int64_t>());
  EXPECT_EQ(listed.size(), table.size());
  for (const auto& [id, game] : accepted) EXPECT_TRUE(listed.count(id)) << id;
}

TEST_P(ServerTest, KilledDuringSubmissionsItLosesNothingAccepted) {
  start({"--rate", "0", "--workers", "2"});
  const auto& games = distinct_games();
  std::mutex mutex;
  std::map<std::string, std::int64_t> accepted;  // recording -> id
  std::atomic<int> answers{0};
  std::atomic<bool> killed{false};
  std::atomic<int> done{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < 4; ++t) {
    clients.emplace_back([&, t] {
      struct Done {
        std::atomic<int>& n;
        ~Done() { ++n; }
      } mark{done};
      auto c = client();
      for (std::size_t i = static_cast<std::size_t>(t); i < games.size() && !killed; i += 4) {
        const auto r = submit(*c, "K", games[i]);
        if (!r || (r->status != 201 && r->status != 200)) continue;
        std::lock_guard lock(mutex);
        accepted[games[i]] = json_of(r)["id"];
        ++answers;
      }
    });
  }
  // Killed once some games are in and others are on their way.
  while (answers < 3 && done < 4) std::this_thread::yield();
  server_->kill();
  killed = true;
  for (auto& th : clients) th.join();
  ASSERT_GE(accepted.size(), 3u);

  start({"--rate", "0"});
  auto c = client();
  const json table = json_of(c->Get("/api/table?limit=100"));
  std::set<std::int64_t> ids;
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i]["rank"], i + 1);
    if (i > 0) {
      EXPECT_GE(table[i - 1]["score"], table[i]["score"]);
    }
    ids.insert(table[i]["id"].get<std::int64_t>());
  }
  EXPECT_EQ(ids.size(), table.size());
  for (const auto& [game, id] : accepted) {
    EXPECT_TRUE(ids.count(id)) << "accepted game " << id << " was lost";
    // Sent again, it is the entry it was.
    const auto again = submit(*c, "K", game);
    ASSERT_TRUE(again);
    EXPECT_EQ(json_of(again)["id"], id);
  }
  // What was on its way when the server died can simply be sent again.
  for (const std::string& game : games) {
    const auto r = submit(*c, "K", game);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->status == 200 || r->status == 201) << r->body;
  }
  EXPECT_EQ(json_of(c->Get("/api/table?limit=100")).size(), games.size());
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::Values(sqlite_instance()), InstanceName());

}  // namespace
}  // namespace quellix::scores::testing
