// The PostgreSQL instance of the store and server tests: every fresh database is a new one on
// a throwaway cluster (tests/support/pg_cluster.h) that this test program starts the first time
// it is asked for one and stops when it ends.
#pragma once

#include "pg_cluster.h"
#include "store_instances.h"

namespace quellix::scores::testing {

// The test program's one cluster. A cluster that cannot start fails the test that asked, with
// the reason: the tests on PostgreSQL are never skipped quietly.
quellix::testing::PgCluster& pg_cluster();

StoreInstance pg_instance();

}  // namespace quellix::scores::testing
