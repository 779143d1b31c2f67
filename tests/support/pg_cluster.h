// A throwaway PostgreSQL server for the tests that run the world table on PostgreSQL: a fresh
// cluster from the system's own postgresql package, made in a temporary folder, reachable only
// through a Unix socket in that folder, and gone with the object.
//
// PostgreSQL will not run as root. Tests often do (here and in CI), so then the cluster is made
// and run as a plain user: QUELLIX_PG_USER names one, otherwise it is nobody. As any other user
// it runs as that user. QUELLIX_PG_BIN names the folder of initdb and postgres; otherwise the
// newest /usr/lib/postgresql/<version>/bin is taken.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace quellix::testing {

class PgCluster {
 public:
  // Makes the cluster and starts its server; throws std::runtime_error with the reason (and the
  // end of the server's log) when it cannot. Start it from a thread that outlives it: the server
  // is told to quit when the thread that started it ends, so a test program that dies leaves no
  // server running.
  PgCluster();
  // Stops the server (a fast shutdown: open sessions are ended) and removes the folder.
  ~PgCluster();
  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;

  // The folder that holds the data, the logs and the server's socket.
  const std::filesystem::path& folder() const { return folder_; }
  // The server's process.
  pid_t server_pid() const { return server_; }
  // The address of a database on this server, as libpq and the game's server take it.
  std::string url(const std::string& database) const;
  // Makes a fresh, empty database of a name of its own and returns its address.
  std::string create_database();

  // The superuser the cluster is made with; every connection logs in as it (by trust: nothing
  // but this folder's socket can reach the server).
  static constexpr const char* kUser = "quellix";

 private:
  void stop();

  std::filesystem::path folder_;
  pid_t server_ = -1;
  int databases_ = 0;
};

}  // namespace quellix::testing
