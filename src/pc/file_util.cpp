/*
 * Carries out the steps that file saves share: writing through a descriptor, choosing permissions,
 * recognising leftover temporaries and sorting lock errors.
 */
#include "file_util.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quellix::pc {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that takes 0 bytes counts as failure, or the loop might never end.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

mode_t new_file_mode() {
  // The umask can only be read by setting it: set back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a umask of 022 this gives 0644.
  return 0666 & ~mask;
}

bool is_temporary_name(std::string_view name, std::string_view prefix) {
  constexpr std::size_t kLetters = 6;
  if (name.size() != prefix.size() + kLetters || name.substr(0, prefix.size()) != prefix)
    return false;
  for (const char c : name.substr(prefix.size())) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

bool locks_unavailable(int error) {
  // EWOULDBLOCK is not among these, since it means another holder has the lock.
  return error == EBADF || error == ENOLCK || error == EOPNOTSUPP || error == EINVAL;
}

}  // namespace quellix::pc
