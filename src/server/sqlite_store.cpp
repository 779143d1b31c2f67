/*
 * Keeps the world table in one SQLite file. Each operation borrows a connection through a Lease,
 * runs prepared statements on it and gives it back when the call ends, so no two threads use one
 * connection at once. Adding a game takes the file's write lock before looking for its hash, which
 * makes check and insert one step for threads and processes alike. The constructor prepares the
 * schema before later connections open, since those do not check it.
 */
#include "sqlite_store.h"

#include <sqlite3.h>

#include <mutex>
#include <utility>

namespace quellix::scores {
namespace {

// A writer waits this long for another (a second server process on the same file) to finish.
constexpr int busy_timeout_ms = 10000;

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail("prepare");
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(int i, std::int64_t v) { check(sqlite3_bind_int64(stmt_, i, v)); }
  void bind(int i, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's bytes may go before step
    // runs. Parameters count from 1, the columns read below from 0.
    check(
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  }
  void bind_blob(int i, std::string_view bytes) {
    check(sqlite3_bind_blob(stmt_, i, bytes.data(), static_cast<int>(bytes.size()),
                            SQLITE_TRANSIENT));
  }
  // True while there is a row.
  bool step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail("step");
  }
  std::int64_t int_at(int col) { return sqlite3_column_int64(stmt_, col); }
  std::string text_at(int col) {
    // Read as a blob with its length, so that zero bytes inside a recording do not cut it short.
    // SQLite gives a null pointer for an empty blob, which becomes an empty string.
    const auto* p = sqlite3_column_blob(stmt_, col);
    const int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n))
             : std::string();
  }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) fail("bind");
  }
  [[noreturn]] void fail(const char* what) {
    throw StoreError(std::string("the SQLite table: ") + what + ": " + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string why = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw StoreError("the SQLite table: " + why);
  }
}

struct Connection {
  sqlite3* db = nullptr;
  explicit Connection(const std::string& path) {
    // NOMUTEX leaves out SQLite's own lock on the connection, so it must serve one thread at a
    // time, which Lease sees to.
    const int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      // A failed open usually still hands over a handle. It must be closed here, as the destructor
      // does not run when the constructor throws.
      std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      sqlite3_close(db);
      throw StoreError("cannot open the table " + path + ": " + why);
    }
    sqlite3_busy_timeout(db, busy_timeout_ms);
  }
  ~Connection() { sqlite3_close(db); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
};

std::int64_t rank_of(sqlite3* db, std::int64_t id) {
  // Counts the games ahead and adds one. With scores 500, 300 and 300 under ids 1, 2 and 3, id 3
  // has two ahead, the tie going to id 2, and so rank 3. The order must stay that of table().
  Statement s(db,
              "SELECT COUNT(*) + 1 FROM games, (SELECT score AS mine FROM games WHERE id = ?1) "
              "WHERE score > mine OR (score = mine AND id < ?1)");
  s.bind(1, id);
  return s.step() ? s.int_at(0) : 0;
}

std::optional<Added> find_in(sqlite3* db, std::string_view sha256) {
  Statement s(db, "SELECT id FROM games WHERE sha256 = ?1");
  s.bind(1, sha256);
  if (!s.step()) return std::nullopt;
  const std::int64_t id = s.int_at(0);
  return Added{id, rank_of(db, id), true};
}

// Makes a new file's table, or checks an old one's. Older schemas would be brought up here.
void prepare_schema(sqlite3* db, const std::string& path) {
  exec(db, "PRAGMA journal_mode = WAL");
  // A game accepted is a game kept, even when the machine loses power right after the answer.
  exec(db, "PRAGMA synchronous = FULL");
  // The write lock is taken before the version is read: of two processes starting on a new file,
  // the second waits and then finds the schema made.
  exec(db, "BEGIN IMMEDIATE");
  try {
    Statement v(db, "PRAGMA user_version");
    const std::int64_t version = v.step() ? v.int_at(0) : 0;
    if (version > sqlite_schema_version) {
      throw StoreError("the table " + path + " was written by a newer server (schema " +
                       std::to_string(version) + ")");
    }
    if (version == 0) {
      // AUTOINCREMENT never gives an id twice, which the long cache life of recordings fetched by
      // id relies on. The index has the order of table()'s query, so a page needs no sort.
      exec(db,
           "CREATE TABLE IF NOT EXISTS games ("
           " id INTEGER PRIMARY KEY AUTOINCREMENT,"
           " sha256 TEXT NOT NULL UNIQUE,"
           " name TEXT NOT NULL,"
           " score INTEGER NOT NULL,"
           " level INTEGER NOT NULL,"
           " length_ms INTEGER NOT NULL,"
           " date_unix INTEGER NOT NULL,"
           " recording BLOB NOT NULL);"
           "CREATE INDEX IF NOT EXISTS games_by_rank ON games (score DESC, id ASC);");
      exec(db, ("PRAGMA user_version = " + std::to_string(sqlite_schema_version)).c_str());
    }
    exec(db, "COMMIT");
  } catch (...) {
    // Called directly, not through exec, so that a failing rollback cannot throw and hide the
    // first error.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

class SqliteStore final : public Store {
 public:
  explicit SqliteStore(std::string path) : path_(std::move(path)) {
    auto first = std::make_unique<Connection>(path_);
    prepare_schema(first->db, path_);
    free_.push_back(std::move(first));
  }

  Added add(const NewGame& game) override {
    Lease c(*this);
    exec(c->db, "BEGIN IMMEDIATE");
    try {
      if (auto there = find_in(c->db, game.sha256)) {
        exec(c->db, "COMMIT");
        return *there;
      }
      Statement s(c->db,
                  "INSERT INTO games (sha256, name, score, level, length_ms, date_unix, "
                  "recording) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
      s.bind(1, game.sha256);
      s.bind(2, game.name);
      s.bind(3, game.score);
      s.bind(4, std::int64_t{game.level});
      s.bind(5, game.length_ms);
      s.bind(6, game.date_unix);
      s.bind_blob(7, game.recording);
      s.step();
      // SQLite keeps this id per connection, and the lease is still held, so another caller's
      // insert cannot be taken for this one.
      const std::int64_t id = sqlite3_last_insert_rowid(c->db);
      const std::int64_t rank = rank_of(c->db, id);
      exec(c->db, "COMMIT");
      return Added{id, rank, false};
    } catch (...) {
      sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  std::optional<Added> find(std::string_view sha256) override {
    Lease c(*this);
    return find_in(c->db, sha256);
  }

  std::vector<TableEntry> table(std::int64_t limit, std::int64_t offset) override {
    std::vector<TableEntry> out;
    // SQLite reads a negative LIMIT as no limit at all, so none may reach it.
    if (limit <= 0) return out;
    if (offset < 0) offset = 0;
    // Declared before the statement, so that the statement is finalized before the connection goes
    // back to the pool.
    Lease c(*this);
    Statement s(c->db,
                "SELECT id, name, score, level, length_ms, date_unix FROM games "
                "ORDER BY score DESC, id ASC LIMIT ?1 OFFSET ?2");
    s.bind(1, limit);
    s.bind(2, offset);
    // The rank follows from the position: offset 20 makes the first row rank 21.
    std::int64_t rank = offset;
    while (s.step()) {
      TableEntry e;
      e.id = s.int_at(0);
      e.rank = ++rank;
      e.name = s.text_at(1);
      e.score = s.int_at(2);
      e.level = static_cast<int>(s.int_at(3));
      e.length_ms = s.int_at(4);
      e.date = iso_utc(s.int_at(5));
      out.push_back(std::move(e));
    }
    return out;
  }

  std::optional<std::string> recording(std::int64_t id) override {
    Lease c(*this);
    Statement s(c->db, "SELECT recording FROM games WHERE id = ?1");
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    return s.text_at(0);
  }

 private:
  // One connection per caller at a time: SQLite's own locks (WAL) let readers run beside the
  // writer, and the pool keeps as many connections as were ever wanted at once.
  class Lease {
   public:
    explicit Lease(SqliteStore& store) : store_(store) {
      {
        std::lock_guard lock(store_.mutex_);
        if (!store_.free_.empty()) {
          c_ = std::move(store_.free_.back());
          store_.free_.pop_back();
        }
      }
      // Opened outside the lock, so that a slow open does not hold up callers taking or returning
      // a connection.
      if (!c_) c_ = std::make_unique<Connection>(store_.path_);
    }
    ~Lease() {
      std::lock_guard lock(store_.mutex_);
      store_.free_.push_back(std::move(c_));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection* operator->() const { return c_.get(); }

   private:
    SqliteStore& store_;
    std::unique_ptr<Connection> c_;
  };

  std::string path_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> free_;
};

}  // namespace

std::unique_ptr<Store> open_sqlite_store(const std::string& path) {
  return std::make_unique<SqliteStore>(path);
}

}  // namespace quellix::scores
