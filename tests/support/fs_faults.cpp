/*
 * Puts four file system calls under a test's control through one process-wide set of faults, read
 * on every call. flock, link and renameat2 look for a planted errno first and return -1 with it,
 * so no hook runs then. Otherwise the hook, if there is one, acts and the raw system call gives
 * the result.
 */
#include "fs_faults.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace quellix::test {

FsFaults& fs_faults() {
  static FsFaults faults;
  return faults;
}

}  // namespace quellix::test

using quellix::test::fs_faults;

namespace {

int failed(int error) {
  errno = error;
  return -1;
}

}  // namespace

// The calls themselves go straight to the kernel, so that nothing here calls itself.
extern "C" int flock(int fd, int operation) noexcept {
  auto& faults = fs_faults();
  struct stat st {};
  const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  const int error = folder ? faults.flock_on_folder : faults.flock_on_file;
  // Only exclusive requests fail; shared locks and unlocking go through even with a fault planted.
  if (error != 0 && (operation & LOCK_EX) != 0) return failed(error);
  if ((operation & (LOCK_EX | LOCK_NB)) == LOCK_EX && faults.before_lock) {
    const auto act = std::move(faults.before_lock);
    // Emptied before the call, so a blocking flock made by the action itself does not run it
    // again.
    faults.before_lock = nullptr;
    act();
  }
  return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

extern "C" int link(const char* from, const char* to) noexcept {
  if (fs_faults().link != 0) return failed(fs_faults().link);
  return static_cast<int>(::syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int renameat2(int from_dir, const char* from, int to_dir, const char* to,
                         unsigned flags) noexcept {
  if (fs_faults().renameat2 != 0) return failed(fs_faults().renameat2);
  if (fs_faults().before_rename) fs_faults().before_rename(from, to);
  return static_cast<int>(::syscall(SYS_renameat2, from_dir, from, to_dir, to, flags));
}

// Ignores the renameat2 fault, so a fallback to plain rename still works while that is planted.
extern "C" int rename(const char* from, const char* to) noexcept {
  if (fs_faults().before_rename) fs_faults().before_rename(from, to);
  return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0u));
}
