/*
 * Forks and execs the programs a test needs, and reaps them through the pid its caller holds. That
 * pid doubles as state: a positive value is a child still to be waited for, and -1 means none.
 * Starting the display also changes this process's environment, so programs spawned afterwards
 * inherit it.
 */
#include "desktop_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace quellix::testing {

namespace fs = std::filesystem;

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  std::size_t at = 0;
  // The <= lets the last entry be searched too: "/bin:/usr/bin" (13 characters) is read from 0 and
  // 5, and 14 ends the loop.
  while (at <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    if (fs::exists(fs::path(dirs.substr(at, end - at)) / name)) return true;
    at = end + 1;
  }
  return false;
}

pid_t spawn(const std::vector<std::string>& args, const fs::path& dir, int keep_fd,
            const fs::path& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
    // Quiet: the server's notes and the game's start-up lines are not the test's output.
    const int quiet = open("/dev/null", O_RDWR);
    const int out = log.empty() ? quiet : open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(quiet, 0);
    dup2(out, 1);
    dup2(out, 2);
    // The copies on 0 to 2 stay open when the originals are closed here.
    for (int fd = 3; fd < 256; ++fd)
      if (fd != keep_fd) close(fd);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only if exec failed; _exit skips the exit handlers and stdio buffers copied from the
    // test process.
    _exit(127);
  }
  return pid;
}

int wait_for(pid_t& pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void stop(pid_t& pid) {
  // kill with -1 would signal every process it may reach.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  pid = -1;
}

bool start_virtual_display(int width, int height, pid_t& server,
                           const std::vector<std::string>& options) {
  // The server picks a free display and tells its number on the descriptor it is given.
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::vector<std::string> args = {
      "Xvfb",      "-displayfd", std::to_string(fds[1]),
      "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
      "-nolisten", "tcp"};
  args.insert(args.end(), options.begin(), options.end());
  server = spawn(args, {}, fds[1]);
  // With this copy left open, the read below would never see end of file if the server died
  // silently.
  close(fds[1]);
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return false;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  return true;
}

bool eventually(const std::function<bool()>& ready, int ms) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // One last look after the final sleep, and the only one when ms is 0.
  return ready();
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace quellix::testing
