#include "temporary_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>
#include <vector>

namespace quellix::sdl {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRandomChars = 6;  // mkstemp's XXXXXX

}  // namespace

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
  ::flock(fd_, LOCK_EX);
  // Made private; the file it becomes is as any other file the player makes.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
}

TemporaryFile::~TemporaryFile() {
  if (!placed_) ::unlink(path_.c_str());
  ::close(fd_);
}

bool TemporaryFile::write_all(const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return ::fsync(fd_) == 0;
}

void remove_left_behind(const fs::path& folder, const std::string& prefix) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + kRandomChars || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Unlocked: its writer is gone, or has only just made it; old as well: gone.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        std::time(nullptr) - st.st_mtime >= kLeftBehindAfter.count())
      ::unlink(it->path().c_str());
    ::close(fd);
  }
}

}  // namespace quellix::sdl
