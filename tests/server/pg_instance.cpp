#include "pg_instance.h"

#include <mutex>

namespace quellix::scores::testing {

quellix::testing::PgCluster& pg_cluster() {
  // Made on first use, from the test's own thread, and stopped at the program's end.
  static quellix::testing::PgCluster cluster;
  return cluster;
}

StoreInstance pg_instance() {
  return {"PostgreSQL", [] {
            static std::mutex making;
            std::lock_guard lock(making);
            return pg_cluster().create_database();
          }};
}

}  // namespace quellix::scores::testing
