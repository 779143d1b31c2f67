// The stores every store and server test runs against. Each instance gives a fresh, empty
// database by the string open_store takes; the SQLite one is in store_instances.cpp, and a
// store of another kind adds itself with one more INSTANTIATE_TEST_SUITE_P in a file of its own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "store.h"

namespace quellix::scores::testing {

struct StoreInstance {
  std::string name;  // the instance's test name: letters and digits
  // The database string of a store nobody has used, made for this call. An instance that cannot
  // make one here (no server to reach) returns "" and its tests are skipped, saying so.
  std::function<std::string()> fresh_db;
};

inline std::ostream& operator<<(std::ostream& out, const StoreInstance& s) { return out << s.name; }

// For INSTANTIATE_TEST_SUITE_P's names.
struct InstanceName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

// The stores' contract (store_contract_test.cpp); another kind of store runs it with
//   INSTANTIATE_TEST_SUITE_P(Postgres, StoreContract, ::testing::Values(...), InstanceName());
class StoreContract : public ::testing::TestWithParam<StoreInstance> {
 protected:
  void SetUp() override;
  std::string db_;
  std::unique_ptr<Store> store_;
};

// A fresh SQLite file in a folder removed when the test program ends.
StoreInstance sqlite_instance();

}  // namespace quellix::scores::testing
