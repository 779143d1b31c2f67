// The world table in PostgreSQL: for several server processes, on one machine or several, that
// share one table.
#pragma once

#include <memory>
#include <string>

#include "store.h"

namespace quellix::scores {

// open_pg_store(url) (store.h) connects to the server the postgresql:// or postgres:// URL names
// (libpq's own form: user, password, host, port, database, and any libpq setting as a query,
// e.g. ?host=/run/postgresql for a socket folder) and makes the table where it is missing.
// Throws StoreError when the server cannot be reached or holds a newer schema than this one's.

// The schema this server writes, kept in the table quellix_schema.
inline constexpr int pg_schema_version = 1;

// How many connections one server process holds open at most; callers beyond them wait for one
// to come free. Several processes share the server's max_connections (100 by default).
inline constexpr std::size_t pg_max_connections = 16;

// The URL with a connect_timeout of libpq's added when it has none, so that a server which does
// not answer is a refusal after some seconds, never a request that hangs.
std::string pg_url_with_timeout(const std::string& url);

}  // namespace quellix::scores
