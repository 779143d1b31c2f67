/*
 * Forks children that run a function and hands their end back as one number. The parent reaps each
 * child once, through wait, kill or the destructor, and keeps the status for later calls. A pipe
 * carries the signal between processes: it must exist before the fork, and each side then closes
 * the end it does not use.
 */
#include "other_process.h"

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace quellix::testing {

namespace {

constexpr int kCannotDropRoot = 125;

bool become_plain_user() {
  if (::geteuid() != 0) return true;
  // The groups go first: once setuid has given up root, the process may no longer change them.
  return ::setgroups(0, nullptr) == 0 && ::setgid(kPlainUser) == 0 && ::setuid(kPlainUser) == 0;
}

}  // namespace

Child::Child(const std::function<int()>& body, bool as_plain_user) {
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    if (as_plain_user && !become_plain_user()) ::_exit(kCannotDropRoot);
    int status = 1;
    try {
      status = body();
    } catch (...) {
      // An exception must not unwind into the child's copy of the parent's stack, so it ends here
      // as 124.
      status = 124;
    }
    // Straight out: the child must not run the test framework's or the parent's exit handlers.
    ::_exit(status);
  }
}

Child::~Child() {
  if (pid_ > 0) wait();
}

int Child::wait() {
  if (pid_ <= 0) return status_;
  int raw = 0;
  while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  // A child ended by SIGKILL, number 9, gives 137.
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return status_;
}

int Child::kill() {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
  return wait();
}

int run_as_plain_user(const std::function<int()>& body) { return Child(body, true).wait(); }

void give_to_plain_user(const std::filesystem::path& path, std::filesystem::perms mode) {
  if (::geteuid() == 0 && ::lchown(path.c_str(), kPlainUser, kPlainUser) != 0)
    throw std::runtime_error("cannot give " + path.string() + " away");
  std::filesystem::permissions(path, mode);
}

Signal::Signal() {
  if (::pipe(fds_) != 0) throw std::runtime_error("pipe failed");
}

Signal::~Signal() {
  for (int fd : fds_)
    if (fd >= 0) ::close(fd);
}

void Signal::be_giver() {
  if (fds_[0] >= 0) ::close(fds_[0]);
  fds_[0] = -1;
}

// Needed before wait: while this process itself holds the write end open, read cannot report the
// end of the pipe.
void Signal::be_waiter() {
  if (fds_[1] >= 0) ::close(fds_[1]);
  fds_[1] = -1;
}

void Signal::leave() {
  be_giver();
  be_waiter();
}

void Signal::give() {
  const char byte = 1;
  while (::write(fds_[1], &byte, 1) < 0 && errno == EINTR) {
  }
}

bool Signal::wait() {
  char byte = 0;
  ssize_t n;
  while ((n = ::read(fds_[0], &byte, 1)) < 0 && errno == EINTR) {
  }
  return n == 1;
}

}  // namespace quellix::testing
