#include "pg_cluster.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pqxx/pqxx>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quellix::testing {

namespace {

namespace fs = std::filesystem;

// Who the cluster runs as: this process's own user, or when that is root a plain one.
struct RunAs {
  bool change = false;
  uid_t uid = 0;
  gid_t gid = 0;
};

RunAs run_as() {
  RunAs who;
  if (::geteuid() != 0) return who;
  const char* named = std::getenv("QUELLIX_PG_USER");
  const std::string name = named && *named ? named : "nobody";
  const passwd* entry = ::getpwnam(name.c_str());
  if (!entry || entry->pw_uid == 0)
    throw std::runtime_error("no plain user '" + name +
                             "' to run PostgreSQL as (it refuses root); name one in "
                             "QUELLIX_PG_USER");
  who.change = true;
  who.uid = entry->pw_uid;
  who.gid = entry->pw_gid;
  return who;
}

// The newest of Debian's installed PostgreSQL versions, unless QUELLIX_PG_BIN names one.
fs::path bin_folder() {
  if (const char* named = std::getenv("QUELLIX_PG_BIN"); named && *named) return named;
  fs::path best;
  int best_version = -1;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
    if (!fs::exists(entry.path() / "bin/initdb", ec)) continue;
    const int version = std::atoi(name.c_str());
    if (version > best_version) {
      best_version = version;
      best = entry.path() / "bin";
    }
  }
  if (best.empty())
    throw std::runtime_error(
        "no PostgreSQL server in /usr/lib/postgresql (install the postgresql package, or name "
        "its bin folder in QUELLIX_PG_BIN)");
  return best;
}

std::string log_end(const fs::path& log) {
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::size_t from = lines.size() > 12 ? lines.size() - 12 : 0;
  std::string end;
  for (std::size_t i = from; i < lines.size(); ++i) end += "\n  " + lines[i];
  return end;
}

// Starts a program as who, with nothing to read and its output into log. The child is told
// to quit (SIGQUIT: PostgreSQL's immediate shutdown) when the thread that started it ends.
pid_t start(const RunAs& who, const std::vector<std::string>& args, const fs::path& log) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
  if (pid > 0) return pid;
  if (who.change &&
      (::setgroups(0, nullptr) != 0 || ::setgid(who.gid) != 0 || ::setuid(who.uid) != 0))
    ::_exit(125);
  // After the change of user, which clears it.
  ::prctl(PR_SET_PDEATHSIG, SIGQUIT);
  if (::getppid() != parent) ::_exit(125);
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (in < 0 || out < 0) ::_exit(126);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(out, 2);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

int wait_status(pid_t pid) {
  int raw = 0;
  while (::waitpid(pid, &raw, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

}  // namespace

PgCluster::PgCluster() {
  const fs::path bin = bin_folder();
  const RunAs who = run_as();
  // In /tmp itself, not the test's own home (which only its owner may enter): the plain user
  // must reach it, and a socket's whole path must stay under about a hundred bytes.
  std::string pattern = "/tmp/quellix-pg-XXXXXX";
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error(std::string("no temporary folder: ") + std::strerror(errno));
  folder_ = pattern;
  try {
    if (who.change && ::chown(folder_.c_str(), who.uid, who.gid) != 0)
      throw std::runtime_error("cannot give " + folder_.string() + " to the plain user");

    const fs::path init_log = folder_ / "initdb.log";
    const pid_t init = start(who,
                             {(bin / "initdb").string(), "-D", (folder_ / "data").string(), "-U",
                              kUser, "--auth=trust", "-E", "UTF8", "--locale=C.UTF-8", "-N"},
                             init_log);
    if (const int status = wait_status(init); status != 0)
      throw std::runtime_error("initdb ended with " + std::to_string(status) + log_end(init_log));

    // No TCP at all: only this folder's socket. fsync off, since a test's data need not outlive
    // the machine; the tests that kill a server kill the game's server, never this one.
    const fs::path server_log = folder_ / "server.log";
    server_ =
        start(who,
              {(bin / "postgres").string(), "-D", (folder_ / "data").string(), "-k",
               folder_.string(), "-c", "listen_addresses=", "-c", "fsync=off", "-c",
               "full_page_writes=off", "-c", "max_connections=300", "-c", "shared_buffers=32MB"},
              server_log);

    const std::string conninfo = url("postgres");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::PQping(conninfo.c_str()) != PQPING_OK) {
      int raw = 0;
      if (::waitpid(server_, &raw, WNOHANG) == server_) {
        server_ = -1;
        throw std::runtime_error("the PostgreSQL server stopped while starting" +
                                 log_end(server_log));
      }
      if (std::chrono::steady_clock::now() > until)
        throw std::runtime_error("the PostgreSQL server did not answer within 30 s" +
                                 log_end(server_log));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  } catch (...) {
    stop();
    throw;
  }
}

PgCluster::~PgCluster() { stop(); }

void PgCluster::stop() {
  if (server_ > 0) {
    // A fast shutdown ends every open session; should it hang, an immediate one, then a kill.
    ::kill(server_, SIGINT);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int raw = 0;
    pid_t done = 0;
    while ((done = ::waitpid(server_, &raw, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
      ::kill(server_, SIGQUIT);
      std::this_thread::sleep_for(std::chrono::seconds(2));
      ::kill(server_, SIGKILL);
      wait_status(server_);
    }
    server_ = -1;
  }
  if (!folder_.empty()) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

std::string PgCluster::url(const std::string& database) const {
  return "postgresql:///" + database + "?host=" + folder_.string() + "&user=" + kUser;
}

std::string PgCluster::create_database() {
  const std::string name = "test" + std::to_string(++databases_);
  pqxx::connection admin(url("postgres"));
  pqxx::nontransaction work(admin);
  work.exec("CREATE DATABASE " + work.quote_name(name));
  return url(name);
}

}  // namespace quellix::testing

// LeakSanitizer's suppressions for every program that runs a cluster: libpqxx 6.4 keeps the
// PGresult of the error with which the server ends a session (a restart, pg_terminate_backend)
// and never frees it, one per broken connection. Only allocations made inside libpqxx match;
// what the project's own code allocates is still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpqxx-6.4.so\n"; }
