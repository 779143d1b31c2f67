#include "pg_store.h"

#include <condition_variable>
#include <mutex>
#include <pqxx/pqxx>
#include <utility>
#include <vector>

namespace quellix::scores {
namespace {

// Every statement the store sends, prepared once on each connection: the table's values only
// ever travel as parameters.
struct Named {
  const char* name;
  const char* sql;
};
constexpr Named statements[] = {
    {"find", "SELECT id FROM quellix_games WHERE sha256 = $1"},
    // Of equal scores the earlier accepted ranks first, as in the table's order below.
    {"rank",
     "SELECT count(*) + 1 FROM quellix_games g, "
     "(SELECT score, id FROM quellix_games WHERE id = $1) mine "
     "WHERE g.score > mine.score OR (g.score = mine.score AND g.id < mine.id)"},
    // The unique sha256 decides between two servers adding the same recording at once: the
    // second insert waits for the first and then adds nothing.
    {"insert",
     "INSERT INTO quellix_games (sha256, name, score, level, length_ms, date_unix, recording) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (sha256) DO NOTHING RETURNING id"},
    {"table",
     "SELECT id, name, score, level, length_ms, date_unix FROM quellix_games "
     "ORDER BY score DESC, id ASC LIMIT $1 OFFSET $2"},
    {"recording", "SELECT recording FROM quellix_games WHERE id = $1"},
};

// Any number, the same in every server: it makes two servers that start at once take turns at
// making the schema, where both would otherwise try to create the same table.
constexpr std::int64_t schema_lock = 0x5175656c6c6978;  // "Quellix"

void prepare_schema(pqxx::connection& c) {
  pqxx::work w(c);
  w.exec_params("SELECT pg_advisory_xact_lock($1)", schema_lock);
  w.exec("CREATE TABLE IF NOT EXISTS quellix_schema (version integer NOT NULL)");
  const pqxx::row got = w.exec1("SELECT max(version) FROM quellix_schema");
  const int version = got[0].is_null() ? 0 : got[0].as<int>();
  if (version > pg_schema_version) {
    throw StoreError("the PostgreSQL table was written by a newer server (schema " +
                     std::to_string(version) + ")");
  }
  if (version == 0) {
    w.exec(
        "CREATE TABLE IF NOT EXISTS quellix_games ("
        " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
        " sha256 text NOT NULL UNIQUE,"
        " name text NOT NULL,"
        " score bigint NOT NULL,"
        " level integer NOT NULL,"
        " length_ms bigint NOT NULL,"
        " date_unix bigint NOT NULL,"
        " recording bytea NOT NULL)");
    w.exec("CREATE INDEX IF NOT EXISTS quellix_games_by_rank ON quellix_games (score DESC, id)");
    w.exec_params("INSERT INTO quellix_schema (version) VALUES ($1)", pg_schema_version);
  }
  w.commit();
}

std::int64_t rank_of(pqxx::transaction_base& w, std::int64_t id) {
  const pqxx::result r = w.exec_prepared("rank", id);
  return r.empty() ? 0 : r[0][0].as<std::int64_t>();
}

}  // namespace

std::string pg_url_with_timeout(const std::string& url) {
  if (url.find("connect_timeout=") != std::string::npos) return url;
  return url + (url.find('?') == std::string::npos ? "?" : "&") + "connect_timeout=10";
}

namespace {

class PgStore final : public Store {
 public:
  explicit PgStore(const std::string& url) : url_(pg_url_with_timeout(url)) {
    run([](pqxx::connection& c) {
      prepare_schema(c);
      return 0;
    });
  }

  Added add(const NewGame& game) override {
    return run([&](pqxx::connection& c) {
      pqxx::work w(c);
      const pqxx::result inserted = w.exec_prepared(
          "insert", game.sha256, game.name, game.score, game.level, game.length_ms, game.date_unix,
          pqxx::binarystring(game.recording.data(), game.recording.size()));
      Added added;
      if (!inserted.empty()) {
        added.id = inserted[0][0].as<std::int64_t>();
      } else {
        // Nothing is ever deleted, so the entry that stood in the way is there to be read.
        const pqxx::result there = w.exec_prepared("find", game.sha256);
        if (there.empty()) throw StoreError("the PostgreSQL table lost an entry while adding");
        added.id = there[0][0].as<std::int64_t>();
        added.already_there = true;
      }
      added.rank = rank_of(w, added.id);
      w.commit();
      return added;
    });
  }

  std::optional<Added> find(std::string_view sha256) override {
    return run([&](pqxx::connection& c) -> std::optional<Added> {
      pqxx::read_transaction w(c);
      const pqxx::result there = w.exec_prepared("find", std::string(sha256));
      if (there.empty()) return std::nullopt;
      const auto id = there[0][0].as<std::int64_t>();
      return Added{id, rank_of(w, id), true};
    });
  }

  std::vector<TableEntry> table(std::int64_t limit, std::int64_t offset) override {
    if (limit <= 0) return {};
    if (offset < 0) offset = 0;
    return run([&](pqxx::connection& c) {
      pqxx::read_transaction w(c);
      const pqxx::result rows = w.exec_prepared("table", limit, offset);
      std::vector<TableEntry> out;
      out.reserve(rows.size());
      std::int64_t rank = offset;
      for (const pqxx::row& row : rows) {
        TableEntry e;
        e.id = row[0].as<std::int64_t>();
        e.rank = ++rank;
        e.name = row[1].as<std::string>();
        e.score = row[2].as<std::int64_t>();
        e.level = row[3].as<int>();
        e.length_ms = row[4].as<std::int64_t>();
        e.date = iso_utc(row[5].as<std::int64_t>());
        out.push_back(std::move(e));
      }
      return out;
    });
  }

  std::optional<std::string> recording(std::int64_t id) override {
    return run([&](pqxx::connection& c) -> std::optional<std::string> {
      pqxx::read_transaction w(c);
      const pqxx::result r = w.exec_prepared("recording", id);
      if (r.empty()) return std::nullopt;
      return pqxx::binarystring(r[0][0]).str();
    });
  }

 private:
  std::unique_ptr<pqxx::connection> connect() {
    auto c = std::make_unique<pqxx::connection>(url_);
    for (const Named& s : statements) c->prepare(s.name, s.sql);
    return c;
  }

  // Runs body on a connection of the pool's. A connection that broke (the database restarted,
  // a network between) is dropped, and body runs once more on a new one: nothing that broke
  // before its commit was kept, and adding the same recording again is one entry all the same.
  // Every failure leaves as a StoreError.
  template <class Body>
  auto run(Body body) -> decltype(body(std::declval<pqxx::connection&>())) {
    for (int attempt = 0;; ++attempt) {
      std::unique_ptr<pqxx::connection> c;
      try {
        c = take();
        if (!c) c = connect();
        auto result = body(*c);
        give_back(std::move(c));
        return result;
      } catch (const pqxx::broken_connection& e) {
        // The others it held open are most likely gone the same way.
        give_back(nullptr, true);
        if (attempt > 0) throw StoreError(std::string("cannot reach PostgreSQL: ") + e.what());
      } catch (const StoreError&) {
        give_back(std::move(c));
        throw;
      } catch (const pqxx::sql_error& e) {
        // The connection itself is sound: the failed transaction was rolled back.
        give_back(std::move(c));
        throw StoreError(std::string("the PostgreSQL table: ") + e.what());
      } catch (const std::exception& e) {
        give_back(nullptr);
        throw StoreError(std::string("the PostgreSQL table: ") + e.what());
      }
    }
  }

  // A free connection, or nothing when the caller may make a new one; waits while all
  // pg_max_connections are in use.
  std::unique_ptr<pqxx::connection> take() {
    std::unique_lock lock(mutex_);
    came_free_.wait(lock, [&] { return !free_.empty() || in_use_ < pg_max_connections; });
    ++in_use_;
    if (free_.empty()) return nullptr;
    auto c = std::move(free_.back());
    free_.pop_back();
    return c;
  }

  // Ends a caller's use of a connection; nothing when it is not to be used again, and with
  // drop_free set every free connection is closed too.
  void give_back(std::unique_ptr<pqxx::connection> c, bool drop_free = false) {
    std::vector<std::unique_ptr<pqxx::connection>> dropped;
    {
      std::lock_guard lock(mutex_);
      --in_use_;
      if (drop_free) dropped.swap(free_);
      if (c && c->is_open()) free_.push_back(std::move(c));
    }
    came_free_.notify_one();
  }

  const std::string url_;
  std::mutex mutex_;
  std::condition_variable came_free_;
  std::vector<std::unique_ptr<pqxx::connection>> free_;
  std::size_t in_use_ = 0;
};

}  // namespace

std::unique_ptr<Store> open_pg_store(const std::string& url) {
  return std::make_unique<PgStore>(url);
}

}  // namespace quellix::scores
