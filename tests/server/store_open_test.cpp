// Opening a store: which kind a database string names, and the clear refusals of what cannot be
// a table.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "run_headless.h"
#include "sqlite_store.h"
#include "store.h"

namespace quellix::scores {
namespace {

using quellix::testing::TempDir;

TEST(OpenStore, TellsPostgresUrlsFromFiles) {
  struct Case {
    const char* db;
    bool postgres;
  };
  // The scheme counts only at the very start and with both its slashes: a path that has it further
  // in, or "postgresql:" alone, names a file.
  for (const Case c : {Case{"postgresql://u@h/db", true}, Case{"postgres:///db?host=/tmp", true},
                       Case{"scores.sqlite", false}, Case{"/var/lib/x/postgresql://", false},
                       Case{"postgresql:", false}}) {
    EXPECT_EQ(is_postgres_url(c.db), c.postgres) << c.db;
  }
}

TEST(OpenStore, AServerItCannotReachIsAStoreError) {
  // Whether or not this build has PostgreSQL, the answer is a StoreError, never a crash.
  EXPECT_THROW(open_store("postgresql://nobody@127.0.0.1:1/none?connect_timeout=2"), StoreError);
}

TEST(OpenStore, RefusesWhatCannotBeATable) {
  TempDir dir;
  // SQLite opens a file without reading it, so this one, a full page long but with no SQLite
  // header, is refused only if the store reads from it before it returns.
  quellix::testing::write_file(dir / "not.sqlite", std::string(4096, 'x'));
  EXPECT_THROW(open_store((dir / "not.sqlite").string()), StoreError);
  EXPECT_THROW(open_store((dir / "no/such/folder/t.sqlite").string()), StoreError);
  EXPECT_THROW(open_store(""), StoreError);
}

TEST(OpenStore, RefusesATableOfANewerServer) {
  TempDir dir;
  const std::string path = (dir / "newer.sqlite").string();
  // Creates the table, then lets the store go, so that the version below is changed in a finished
  // file and not under an open store.
  open_store(path).reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const std::string bump = "PRAGMA user_version = " + std::to_string(sqlite_schema_version + 1);
  ASSERT_EQ(sqlite3_exec(db, bump.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  try {
    open_store(path);
    FAIL() << "a newer schema was opened";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
  }
}

TEST(OpenStore, WritesItsSchemaVersionAndWal) {
  TempDir dir;
  const std::string path = (dir / "t.sqlite").string();
  open_store(path).reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), sqlite_schema_version);
  sqlite3_finalize(s);
  // WAL, unlike the other journal modes, is kept in the file, so this new connection reports it
  // only because the store set it.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
  sqlite3_finalize(s);
  sqlite3_close(db);
}

}  // namespace
}  // namespace quellix::scores
