// The server tests' fixture: a server on a fresh table of each kind of store, and HTTP to it.
#pragma once

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "recorded_games.h"
#include "server_process.h"
#include "store_instances.h"

namespace quellix::scores::testing {

// A POST of a recording, as the page and quellix --submit send it.
httplib::Result submit(httplib::Client& client, const std::string& name,
                       const std::string& recording, const std::string& more_query = "");

// The body of a response as JSON (a discarded value when it is none).
nlohmann::json json_of(const httplib::Result& result);

// Every server test runs against a fresh table of each store; another kind of store runs them
// all with INSTANTIATE_TEST_SUITE_P(Postgres, ServerTest, ::testing::Values(...), InstanceName()).
class ServerTest : public ::testing::TestWithParam<StoreInstance> {
 protected:
  void SetUp() override;
  // Starts (or starts again) the server on this test's table.
  void start(const std::vector<std::string>& options = {});
  std::unique_ptr<httplib::Client> client() const;

  std::string db_;
  std::unique_ptr<ServerProcess> server_;
};

// The recordings all server tests share, made once per test program.
const RecordedGame& scored_game();
const RecordedGame& unfinished_game();

}  // namespace quellix::scores::testing
