// The server's tests on PostgreSQL: compiled into each server test program, it runs that
// program's ServerTest cases again on a throwaway cluster.
#include "pg_instance.h"
#include "server_test_support.h"

namespace quellix::scores::testing {
namespace {

INSTANTIATE_TEST_SUITE_P(Postgres, ServerTest, ::testing::Values(pg_instance()), InstanceName());

}  // namespace
}  // namespace quellix::scores::testing
