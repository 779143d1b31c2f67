#include "temporary_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>
#include <vector>

#include "file_util.h"

namespace quellix::sdl {

namespace fs = std::filesystem;

TemporaryFile::TemporaryFile(const fs::path& folder, const std::string& prefix) {
  std::string name = (folder / (prefix + "XXXXXX")).string();
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  // The file is made exclusively (O_EXCL), under a name nobody has.
  fd_ = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd_ < 0)
    throw fs::filesystem_error("cannot make a file", folder,
                               std::error_code(errno, std::generic_category()));
  path_ = buffer.data();
  // Unlocked, it would look left behind to the next start once kLeftBehindAfter is past, and be
  // removed under the game still writing it: without the lock there is no file.
  int locked;
  do {
    locked = ::flock(fd_, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  // Made private; the file it becomes is as any other file the player makes.
  if (locked != 0 || ::fchmod(fd_, pc::new_file_mode()) != 0) {
    const std::error_code ec(errno, std::generic_category());
    ::unlink(path_.c_str());
    ::close(fd_);
    throw fs::filesystem_error(locked != 0 ? "cannot lock" : "cannot set the permissions of", path_,
                               ec);
  }
}

TemporaryFile::~TemporaryFile() {
  if (!placed_) ::unlink(path_.c_str());
  ::close(fd_);
}

void TemporaryFile::rename_to(const fs::path& to) {
  if (::rename(path_.c_str(), to.c_str()) != 0)
    throw fs::filesystem_error("cannot rename", path_, to,
                               std::error_code(errno, std::generic_category()));
  path_ = to;
}

bool TemporaryFile::write_all(const std::string& bytes) {
  return pc::write_all(fd_, bytes) && ::fsync(fd_) == 0;
}

namespace {

// Unlocked: its writer is gone, or has only just made it; old as well: gone. The file stays
// locked by fd while it is dealt with.
bool left_behind(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
         std::time(nullptr) - st.st_mtime >= kLeftBehindAfter.count();
}

}  // namespace

void each_left_behind(const fs::path& folder, const std::string& prefix,
                      const std::function<void(const fs::path&)>& what) {
  std::error_code ec;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with(prefix)) found.push_back(it->path());
  for (const fs::path& file : found) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (left_behind(fd)) what(file);
    ::close(fd);
  }
}

void remove_left_behind(const fs::path& folder, const std::string& prefix) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!pc::is_temporary_name(name, prefix)) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (left_behind(fd)) ::unlink(it->path().c_str());
    ::close(fd);
  }
}

}  // namespace quellix::sdl
