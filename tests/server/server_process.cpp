#include "server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

extern char** environ;

namespace quellix::scores::testing {

ServerProcess::ServerProcess(const std::string& db, const std::vector<std::string>& options) {
  std::vector<std::string> args{QUELLIX_SCORES, "--db", db};
  if (std::find(options.begin(), options.end(), "--listen") == options.end())
    args.insert(args.end(), {"--listen", "127.0.0.1:0"});
  if (std::find(options.begin(), options.end(), "--data") == options.end())
    args.insert(args.end(), {"--data", QUELLIX_DATA_DIR});
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string err = (dir_ / "stderr").string();
  // Its replays' folders go into this test's own, so that a server killed in the middle of one
  // leaves nothing behind once the test is done.
  const auto tmp = dir_ / "tmp";
  std::filesystem::create_directory(tmp);
  std::vector<std::string> env_text{"TMPDIR=" + tmp.string()};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TMPDIR=", 7) != 0) env_text.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start quellix-scores");
  // It says where it listens as soon as it does; a server that ends first said why.
  const std::string marker = "listening on 127.0.0.1:";
  for (int tries = 0; tries < 3000; ++tries) {
    const std::string text = log();
    // The whole line: a line still being written may hold the address without its port yet.
    if (const auto at = text.find(marker);
        at != std::string::npos && text.find('\n', at) != std::string::npos) {
      port_ = std::stoi(text.substr(at + marker.size()));
      return;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("quellix-scores did not start: " + text);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill();
  throw std::runtime_error("quellix-scores did not say where it listens");
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) stop();
}

std::string ServerProcess::log() const { return quellix::testing::read_file(dir_ / "stderr"); }

namespace {

// Whether every thread of the process is stopped: the signal is only sent when kill() returns,
// and a thread that runs on meanwhile may still take a connection.
bool all_stopped(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  bool any = false;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    // "pid (name) S ...": the state follows the name's closing parenthesis.
    const std::string stat = quellix::testing::read_file(task.path() / "stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'T')
      return false;
    any = true;
  }
  return any;
}

}  // namespace

void ServerProcess::suspend() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGSTOP);
  for (int tries = 0; tries < 3000 && !all_stopped(pid_); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void ServerProcess::resume() {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void ServerProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

int ServerProcess::stop() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  // A server still held would keep the signal until it ran again.
  ::kill(pid_, SIGCONT);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace quellix::scores::testing
