// The PostgreSQL store: the stores' contract on a throwaway cluster, and what only a shared
// database server asks of it: several servers on one table (each a store of its own, with
// connections of its own), servers starting at once on an empty database, sessions the
// database ends under the store, and a table from a newer server.
#include <gtest/gtest.h>

#include <pqxx/pqxx>
#include <set>
#include <thread>

#include "pg_instance.h"
#include "pg_store.h"
#include "store.h"

namespace quellix::scores {
namespace {

using testing::pg_instance;
using testing::StoreContract;

INSTANTIATE_TEST_SUITE_P(Postgres, StoreContract, ::testing::Values(pg_instance()),
                         testing::InstanceName());

NewGame game(std::int64_t score, int n) {
  NewGame g;
  g.name = "PG";
  g.score = score;
  g.level = 2;
  g.length_ms = 60000;
  g.sha256 = std::string(56, 'a') + std::to_string(10000000 + n);
  g.recording = "recording " + std::to_string(n);
  g.date_unix = 1798272000;
  return g;
}

TEST(PgStore, ServersStartingAtOnceOnAnEmptyDatabaseShareOneTable) {
  const std::string db = pg_instance().fresh_db();
  constexpr int servers = 6;
  std::vector<std::unique_ptr<Store>> stores(servers);
  std::vector<std::string> failures(servers);
  std::vector<std::thread> starting;
  for (int i = 0; i < servers; ++i) {
    starting.emplace_back([&, i] {
      try {
        stores[i] = open_store(db);
        stores[i]->add(game(100 + i, i));
      } catch (const std::exception& e) {
        failures[i] = e.what();
      }
    });
  }
  for (auto& t : starting) t.join();
  for (const std::string& f : failures) EXPECT_EQ(f, "");
  ASSERT_TRUE(stores[0]);
  EXPECT_EQ(stores[0]->table(100, 0).size(), std::size_t{servers});
}

TEST(PgStore, TheSameRecordingsFromSeveralServersAtOnceAreOneEntryEach) {
  const std::string db = pg_instance().fresh_db();
  constexpr int servers = 4, threads = 4, games = 25;
  std::vector<std::unique_ptr<Store>> stores;
  for (int s = 0; s < servers; ++s) stores.push_back(open_store(db));
  // Every thread of every server sends the same games; each id it is told must be the one id
  // of that recording.
  std::vector<std::vector<Added>> told(servers * threads);
  std::vector<std::thread> pool;
  for (int s = 0; s < servers; ++s) {
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&, s, t] {
        for (int g = 0; g < games; ++g)
          told[s * threads + t].push_back(stores[s]->add(game(1000 - g, g)));
      });
    }
  }
  for (auto& t : pool) t.join();
  const auto table = stores[0]->table(1000, 0);
  ASSERT_EQ(table.size(), std::size_t{games});
  for (int g = 0; g < games; ++g) {
    const auto entry = stores[1]->find(game(0, g).sha256);
    ASSERT_TRUE(entry.has_value()) << g;
    int new_ones = 0;
    for (const auto& answers : told) {
      EXPECT_EQ(answers[g].id, entry->id) << "game " << g;
      new_ones += answers[g].already_there ? 0 : 1;
    }
    EXPECT_EQ(new_ones, 1) << "game " << g << " was told new to more than one sender";
  }
}

TEST(PgStore, CarriesOnWhenTheDatabaseEndsItsSessions) {
  const std::string db = pg_instance().fresh_db();
  auto store = open_store(db);
  store->add(game(5, 1));
  ASSERT_EQ(store->table(10, 0).size(), 1u);
  {
    // As a database restarting, or an administrator's pg_terminate_backend, would.
    pqxx::connection admin(db);
    pqxx::nontransaction work(admin);
    const auto ended = work.exec(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
        "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    ASSERT_GE(ended.size(), 1u);
  }
  EXPECT_EQ(store->table(10, 0).size(), 1u);
  EXPECT_FALSE(store->add(game(6, 2)).already_there);
  EXPECT_EQ(store->table(10, 0).size(), 2u);
}

TEST(PgStore, RefusesATableOfANewerServer) {
  const std::string db = pg_instance().fresh_db();
  open_store(db).reset();
  {
    pqxx::connection admin(db);
    pqxx::work work(admin);
    work.exec_params("UPDATE quellix_schema SET version = $1", pg_schema_version + 1);
    work.commit();
  }
  try {
    open_store(db);
    FAIL() << "a newer schema was opened";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
  }
}

TEST(PgStore, ADatabaseThatIsNotThereIsAStoreError) {
  const std::string missing = testing::pg_cluster().url("no_such_database");
  try {
    open_store(missing);
    FAIL() << "opened a database that does not exist";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("no_such_database"), std::string::npos) << e.what();
  }
}

TEST(PgStore, AddsAConnectTimeoutOnlyWhereThereIsNone) {
  struct Case {
    const char* url;
    const char* expected;
  };
  for (const Case c : {
           Case{"postgresql://h/db", "postgresql://h/db?connect_timeout=10"},
           Case{"postgres:///db?host=/tmp/x", "postgres:///db?host=/tmp/x&connect_timeout=10"},
           Case{"postgresql://h/db?connect_timeout=3", "postgresql://h/db?connect_timeout=3"},
       }) {
    EXPECT_EQ(pg_url_with_timeout(c.url), c.expected);
  }
}

}  // namespace
}  // namespace quellix::scores
