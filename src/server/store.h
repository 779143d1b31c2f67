// Where the world table keeps its verified games: one small interface, two kinds of store (an
// SQLite file by default, PostgreSQL where several servers share one table).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quellix::scores {

// A game the server has replayed and whose result it read off the game itself.
struct NewGame {
  std::string name;
  std::int64_t score = 0;
  int level = 0;
  std::int64_t length_ms = 0;
  std::string sha256;     // lowercase hex of the recording's bytes
  std::string recording;  // the recording's bytes, as submitted
  std::int64_t date_unix = 0;
};

// One line of the table. Rank: the higher score first; of equal scores, the earlier accepted
// (the lower id) first.
struct TableEntry {
  std::int64_t id = 0;
  std::int64_t rank = 0;
  std::string name;
  std::int64_t score = 0;
  int level = 0;
  std::int64_t length_ms = 0;
  std::string date;  // ISO 8601 in UTC, "2026-12-26T08:30:00Z"
};

struct Added {
  std::int64_t id = 0;
  std::int64_t rank = 0;
  bool already_there = false;  // the same recording was accepted before: its entry is returned
};

// A store that cannot be opened, read or written: one line saying why.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Every method may be called from several threads at once; a store keeps itself consistent.
class Store {
 public:
  virtual ~Store() = default;
  // Adds a verified game. The same sha256 twice is one entry: the second call returns the first
  // entry's id and its rank now, with already_there set.
  virtual Added add(const NewGame& game) = 0;
  // The entry of a recording accepted before, so that it is not verified again.
  virtual std::optional<Added> find(std::string_view sha256) = 0;
  // The table, best first, from the offset'th entry (0 is the best), at most limit entries.
  virtual std::vector<TableEntry> table(std::int64_t limit, std::int64_t offset) = 0;
  // The bytes of an entry's recording, or nothing when there is no such entry.
  virtual std::optional<std::string> recording(std::int64_t id) = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is an SQLite file's
// path. Throws StoreError when the store cannot be opened.
std::unique_ptr<Store> open_store(const std::string& db);

// The PostgreSQL store (pg_store.cpp), in builds that have libpqxx; otherwise it refuses with a
// StoreError saying so.
std::unique_ptr<Store> open_pg_store(const std::string& url);

// True when db names a PostgreSQL server rather than an SQLite file.
bool is_postgres_url(std::string_view db);

// "2026-12-26T08:30:00Z" for a moment in seconds since 1970, in UTC.
std::string iso_utc(std::int64_t date_unix);

}  // namespace quellix::scores
