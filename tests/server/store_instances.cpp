/*
 * Hands out paths for SQLite files, numbered by an atomic counter so that no two calls in a
 * program share one.
 */
#include "store_instances.h"

#include <atomic>
#include <filesystem>

#include "run_headless.h"

namespace quellix::scores::testing {

StoreInstance sqlite_instance() {
  return {"SQLite", [] {
            static quellix::testing::TempDir folder;
            static std::atomic<int> next{0};
            return (folder / ("table" + std::to_string(next++) + ".sqlite")).string();
          }};
}

}  // namespace quellix::scores::testing
