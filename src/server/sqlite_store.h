// The world table in one SQLite file: the default store, enough for one server.
#pragma once

#include <memory>
#include <string>

#include "store.h"

namespace quellix::scores {

// Opens (creating when missing) the table in the file at path. The file is in WAL mode, so
// readers never wait for the writer; several processes may share it. Throws StoreError when the
// file cannot be opened, is not an SQLite database, or holds a newer schema than this server's.
std::unique_ptr<Store> open_sqlite_store(const std::string& path);

// The schema this server writes, kept in the file's user_version.
inline constexpr int sqlite_schema_version = 1;

}  // namespace quellix::scores
