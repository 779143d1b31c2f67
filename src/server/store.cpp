/*
 * Chooses the kind of store from the database string's prefix alone, and formats moments as UTC
 * text.
 */
#include "store.h"

#include <ctime>

#include "sqlite_store.h"

namespace quellix::scores {

bool is_postgres_url(std::string_view db) {
  return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

#ifndef QUELLIX_SCORES_HAVE_PG
std::unique_ptr<Store> open_pg_store(const std::string&) {
  throw StoreError("this server was built without PostgreSQL support");
}
#endif

std::unique_ptr<Store> open_store(const std::string& db) {
  if (db.empty()) throw StoreError("no database given");
  if (is_postgres_url(db)) return open_pg_store(db);
  return open_sqlite_store(db);
}

std::string iso_utc(std::int64_t date_unix) {
  const auto t = static_cast<std::time_t>(date_unix);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace quellix::scores
