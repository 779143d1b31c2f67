// Running a piece of a test in a process of its own: as another game beside this one, or as a
// plain user, who (unlike root, as tests often run) is held back by permission bits.
#pragma once

#include <filesystem>
#include <functional>

namespace quellix::testing {

// The user a test runs as when it is root: nobody.
inline constexpr unsigned kPlainUser = 65534;

// A running child process that runs body and ends with its result as the exit status.
class Child {
 public:
  explicit Child(const std::function<int()>& body, bool as_plain_user = false);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Waits for the end: the exit status, or 128 + the signal that ended it.
  int wait();
  // Kills it where it is (SIGKILL, nothing of it runs on) and waits for the end.
  int kill();

 private:
  int pid_ = -1;
  int status_ = -1;
};

// Runs body in a child process as a plain user (nobody, when this process is root; this user
// otherwise) and returns its exit status. A child that cannot give up root ends with 125.
int run_as_plain_user(const std::function<int()>& body);

// Gives a file or folder to the plain user (when root; otherwise it is this user's already)
// and sets its permission bits.
void give_to_plain_user(const std::filesystem::path& path, std::filesystem::perms mode);

// A one-way signal between processes: one side waits until the other has said so. Made before
// the fork; afterwards each side says which it is.
class Signal {
 public:
  Signal();
  ~Signal();
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  void be_giver();
  void be_waiter();
  // Neither: a process that takes no part lets go of both ends.
  void leave();
  void give();
  // False when every giver is gone without giving it.
  bool wait();

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace quellix::testing
