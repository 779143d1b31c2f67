/*
 * Gives the server tests their process, HTTP client and recordings. SetUp takes a fresh database
 * string or skips the test, start runs a server on it, and client connects to the port that server
 * reported, so start has to come first. The recordings are made on first use and then shared.
 */
#include "server_test_support.h"

namespace quellix::scores::testing {

httplib::Result submit(httplib::Client& client, const std::string& name,
                       const std::string& recording, const std::string& more_query) {
  const std::string path =
      "/api/games?name=" + httplib::detail::encode_query_param(name) + more_query;
  return client.Post(path.c_str(), recording, "application/octet-stream");
}

nlohmann::json json_of(const httplib::Result& result) {
  if (!result) return nlohmann::json::value_t::discarded;
  return nlohmann::json::parse(result->body, nullptr, false);
}

void ServerTest::SetUp() {
  db_ = GetParam().fresh_db();
  if (db_.empty()) GTEST_SKIP() << GetParam().name << " is not available here";
}

void ServerTest::start(const std::vector<std::string>& options) {
  // Ends the old server before the new one starts; the assignment alone would have both running on
  // one table for a while.
  server_.reset();
  server_ = std::make_unique<ServerProcess>(db_, options);
}

std::unique_ptr<httplib::Client> ServerTest::client() const {
  auto c = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  c->set_read_timeout(120, 0);
  c->set_write_timeout(30, 0);
  return c;
}

const RecordedGame& scored_game() {
  static const RecordedGame game = record_game(kScoredGame);
  return game;
}

const RecordedGame& unfinished_game() {
  static const RecordedGame game = record_game(kQuitBeforeTheEnd);
  return game;
}

}  // namespace quellix::scores::testing
