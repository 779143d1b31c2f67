// Several quellix-scores processes on one table, as several machines behind one address would
// run them: games sent to either land once each, the same recording sent to both at once is
// one entry, and each server lists what the other accepted.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "pg_instance.h"
#include "server_test_support.h"

namespace quellix::scores::testing {
namespace {

using nlohmann::json;

// Games that differ: the same play started at other times of day.
const std::vector<std::string>& distinct_games() {
  static const std::vector<std::string> games = [] {
    std::vector<std::string> out;
    for (int i = 0; i < 6; ++i)
      out.push_back(
          record_game(kScoredGame, "0" + std::to_string(i) + ":1" + std::to_string(i) + ":00")
              .recording);
    return out;
  }();
  return games;
}

TEST_P(ServerTest, TwoServersOnOneTableKeepEachGameOnce) {
  const std::vector<std::string> options = {"--rate",       "0",     "--workers", "2",
                                            "--queue-wait", "120000"};
  ServerProcess first(db_, options);
  ServerProcess second(db_, options);
  const auto& games = distinct_games();

  // Every game goes to both servers at once, from two clients each.
  std::mutex mutex;
  std::map<std::size_t, std::set<std::int64_t>> ids;  // game -> the ids it was told
  std::map<std::size_t, int> news;                    // game -> how often it was told "new"
  std::vector<std::string> faults;
  std::vector<std::thread> clients;
  for (const ServerProcess* server : {&first, &second}) {
    for (int c = 0; c < 2; ++c) {
      clients.emplace_back([&, server, c] {
        httplib::Client client("127.0.0.1", server->port());
        client.set_read_timeout(120, 0);
        for (std::size_t g = 0; g < games.size(); ++g) {
          const std::size_t game = (g + static_cast<std::size_t>(c)) % games.size();
          const auto answer = submit(client, "TWIN", games[game]);
          const json body = json_of(answer);
          std::lock_guard lock(mutex);
          // 201 for a new entry, 200 for one that was there.
          const bool answered = answer && (answer->status == 200 || answer->status == 201);
          if (!answered || !body.is_object() || !body.contains("id")) {
            faults.push_back(answer ? std::to_string(answer->status) + " " + answer->body
                                    : "no answer");
            continue;
          }
          ids[game].insert(body["id"].get<std::int64_t>());
          if (answer->status == 201) ++news[game];
        }
      });
    }
  }
  for (auto& t : clients) t.join();
  for (const auto& f : faults) ADD_FAILURE() << f;

  // One id per game, whichever server and client sent it.
  ASSERT_EQ(ids.size(), games.size());
  std::set<std::int64_t> all;
  for (const auto& [game, told] : ids) {
    EXPECT_EQ(told.size(), 1u) << "game " << game << " has " << told.size() << " entries";
    EXPECT_EQ(news[game], 1) << "game " << game << " was new to more than one sender";
    all.insert(told.begin(), told.end());
  }
  // Both servers list the same table, with every game once.
  for (const ServerProcess* server : {&first, &second}) {
    httplib::Client client("127.0.0.1", server->port());
    const json table = json_of(client.Get("/api/table?limit=100"));
    ASSERT_TRUE(table.is_array()) << server->log();
    std::set<std::int64_t> listed;
    for (const auto& entry : table) listed.insert(entry["id"].get<std::int64_t>());
    EXPECT_EQ(listed, all);
    EXPECT_EQ(table.size(), games.size());
  }
  // And each serves the recordings the other took.
  httplib::Client other("127.0.0.1", second.port());
  for (const auto& [game, told] : ids) {
    const auto got = other.Get(("/api/games/" + std::to_string(*told.begin()) + ".qrec").c_str());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->body, games[game]) << "game " << game;
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::Values(sqlite_instance(), pg_instance()),
                         InstanceName());

}  // namespace
}  // namespace quellix::scores::testing
