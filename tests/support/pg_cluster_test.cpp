// The throwaway PostgreSQL cluster the world table's tests run on: it answers only on its own
// socket, runs as a plain user when the tests are root, keeps its databases apart, and leaves
// neither a server nor a folder behind, even when the program that started it dies.
#include "pg_cluster.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pqxx/pqxx>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using quellix::testing::PgCluster;

// Whether a process of that number runs a PostgreSQL program now.
bool runs_postgres(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
  std::string line;
  std::getline(in, line, '\0');
  return line.find("postgres") != std::string::npos;
}

bool gone_within(pid_t pid, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (runs_postgres(pid)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

TEST(PgCluster, AnswersOnlyOnItsOwnSocketAsAPlainUser) {
  PgCluster cluster;
  pqxx::connection db(cluster.create_database());
  pqxx::nontransaction work(db);
  EXPECT_EQ(work.exec1("SHOW listen_addresses")[0].as<std::string>(), "");
  EXPECT_EQ(work.exec1("SHOW unix_socket_directories")[0].as<std::string>(),
            cluster.folder().string());
  EXPECT_TRUE(fs::exists(cluster.folder() / ".s.PGSQL.5432"));

  struct stat data {};
  ASSERT_EQ(::stat((cluster.folder() / "data").c_str(), &data), 0);
  if (::geteuid() == 0) {
    EXPECT_NE(data.st_uid, 0u) << "PostgreSQL refuses root: the cluster must be a plain user's";
  } else {
    EXPECT_EQ(data.st_uid, ::geteuid());
  }
}

TEST(PgCluster, EachDatabaseIsFreshAndApart) {
  PgCluster cluster;
  const std::string first_url = cluster.create_database();
  const std::string second_url = cluster.create_database();
  ASSERT_NE(first_url, second_url);
  pqxx::connection first(first_url);
  pqxx::connection second(second_url);
  {
    pqxx::work work(first);
    work.exec("CREATE TABLE games (id integer)");
    work.exec("INSERT INTO games VALUES (7)");
    work.commit();
  }
  pqxx::nontransaction look(second);
  EXPECT_EQ(look.exec1("SELECT count(*) FROM pg_tables WHERE tablename = 'games'")[0].as<int>(),
            0);
}

TEST(PgCluster, LeavesNothingBehind) {
  std::optional<PgCluster> cluster(std::in_place);
  const fs::path folder = cluster->folder();
  const pid_t server = cluster->server_pid();
  ASSERT_TRUE(runs_postgres(server));
  // A session still open does not hold the stop up.
  pqxx::connection open(cluster->url("postgres"));
  cluster.reset();
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(runs_postgres(server));
}

TEST(PgCluster, ServerQuitsWhenTheProgramThatStartedItDies) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_fds[0]);
    // Never destroyed: the child is killed with the cluster running.
    auto* cluster = new PgCluster();
    const pid_t pid = cluster->server_pid();
    char path[64] = {};
    cluster->folder().string().copy(path, sizeof path - 1);
    if (::write(pipe_fds[1], &pid, sizeof pid) != sizeof pid) ::_exit(1);
    if (::write(pipe_fds[1], path, sizeof path) != sizeof path) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  pid_t server = -1;
  char path[64] = {};
  const bool told = ::read(pipe_fds[0], &server, sizeof server) == sizeof server &&
                    ::read(pipe_fds[0], path, sizeof path) == sizeof path;
  ::close(pipe_fds[0]);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ASSERT_TRUE(told) << "the child could not start its cluster";
  EXPECT_TRUE(gone_within(server, std::chrono::seconds(20)));
  // What a killed program cannot remove itself.
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

}  // namespace
