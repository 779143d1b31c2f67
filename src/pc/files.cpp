// Files the game reads as DOS opened them, and files that must survive a crash and a second game
// saving at the same moment: written whole beside the old one, under a lock, then swapped in.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "file_util.h"
#include "state.h"

namespace quellix::pc {

namespace {

// A chain of links longer than this is a loop, as the system itself counts.
constexpr int kMaxLinks = 40;
// A file swapped in by another saver while this one waited for the lock: look again, a few times.
constexpr int kLockTries = 100;

// The file a name stands for, links followed: the save replaces that file, beside itself, so a
// link keeps pointing where the player put it. Empty when the chain of links does not end.
std::string resolve_links(std::string path) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return {};
    const std::string to(target.data(), static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    path = (to.front() == '/' || slash == std::string::npos) ? to : path.substr(0, slash + 1) + to;
  }
  return {};
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // A lock taken through the descriptor is let go first: a process forked meanwhile holds a
  // copy of it, which would otherwise keep the lock after this one is done.
  void reset(int fd = -1) {
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_UN);
      ::close(fd_);
    }
    fd_ = fd;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

bool read_all(int fd, std::string& out) {
  out.clear();
  char chunk[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(chunk, static_cast<std::size_t>(n));
    at += n;
  }
}

// The old file, open for writing and locked, as DOS would have opened it for writing: a file
// this user may not write, or a folder, is a file that cannot be opened. `missing` when there is
// none yet; the save then creates it, and its folder is locked instead (where it can be opened
// and locked), so that two first saves take turns too.
struct OldFile {
  Fd fd;
  Fd folder;
  bool missing = false;
  bool readable = false;
  struct stat st {};
};

// wait: false gives up at once when another saver holds the lock.
enum class Locked { yes, no, never };
Locked lock(int fd, bool wait) {
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) return Locked::yes;
  return locks_unavailable(errno) ? Locked::never : Locked::no;
}

bool open_old(const std::string& path, OldFile& old, bool wait = true) {
  for (int tries = 0; tries < kLockTries; ++tries) {
    old.readable = true;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == EACCES) {
      old.readable = false;
      fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
      old.missing = errno == ENOENT;
      if (!old.missing || old.folder.get() >= 0) return old.missing;
      old.folder.reset(::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (old.folder.get() < 0) return wait;  // a folder it cannot read: no turns to take
      // A folder is open only for reading, and on NFS a lock needs a descriptor open for
      // writing: where the folder cannot be locked, the first save too takes no turns.
      const Locked folder_locked = lock(old.folder.get(), wait);
      if (folder_locked == Locked::never) {
        old.folder.reset();
        return wait;
      }
      if (folder_locked == Locked::no) return false;
      // Another first save may have put the file in place while this one waited: look again.
      continue;
    }
    // There is a file: its own lock is the one its savers take turns on.
    old.missing = false;
    old.folder.reset();
    old.fd.reset(fd);
    if (::fstat(fd, &old.st) != 0 || !S_ISREG(old.st.st_mode)) return false;
    const Locked file_locked = lock(fd, wait);
    if (file_locked == Locked::never) return wait;  // no locks on this file system: no turns
    if (file_locked == Locked::no) return false;
    // Another saver may have swapped a new file in while this one waited: that one is the file.
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && now.st_dev == old.st.st_dev &&
        now.st_ino == old.st.st_ino)
      return true;
    old.fd.reset();
  }
  return false;
}

}  // namespace

std::FILE* fopen(const char* name, const char* mode) {
  detail::machine().opened.insert(name);
  std::FILE* file = std::fopen(name, mode);
  struct stat st {};
  if (file && ::fstat(::fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    return nullptr;
  }
  return file;
}

bool update_file(const char* name, const MakeContents& make) {
  // The host's turn lasts from before the old file is read until the new one is in place, or
  // the save has failed.
  class Turn {
   public:
    explicit Turn(const char* file) : file_(file), host_(detail::machine().host) {
      if (host_) host_->file_update_starting(file_);
    }
    ~Turn() {
      if (host_) host_->file_update_ended(file_);
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    const char* file_;
    Host* host_;
  };
  const Turn turn(name);

  const std::string path = resolve_links(name);
  if (path.empty()) return false;
  OldFile old;
  if (!open_old(path, old)) return false;

  std::string current;
  const bool have = !old.missing && old.readable && read_all(old.fd.get(), current);
  const std::string bytes = make(have ? &current : nullptr);

  // The new contents go to a file of their own first and replace the old file only once every
  // byte is safely on disk: a full disk or a crash half-way must never cost the player the old
  // file, nor leave one that the next start cannot read. The temporary name is new each time
  // and made without following links, so nothing planted under it can catch the save.
  const std::size_t slash = path.rfind('/');
  std::string temporary = folder_of(path) + "/" +
                          (slash == std::string::npos ? path : path.substr(slash + 1)) + ".XXXXXX";
  const Fd out(::mkostemp(temporary.data(), O_CLOEXEC | O_NOFOLLOW));
  if (out.get() < 0) return false;

  bool ok = true;
  if (old.missing) {
    ok = ::fchmod(out.get(), new_file_mode()) == 0;
  } else {
    // The file keeps its permissions, and its owner where the system lets a saver give it away
    // (a plain user may not): otherwise it belongs to whoever saved it, as a new file would.
    const bool owner_kept = ::fchown(out.get(), old.st.st_uid, old.st.st_gid) == 0;
    static_cast<void>(owner_kept);
    ok = ::fchmod(out.get(), old.st.st_mode & 07777) == 0;
  }
  ok = ok && write_all(out.get(), bytes);
  ok = ok && ::fsync(out.get()) == 0;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself is made lasting too.
  const Fd folder(::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());

  if (detail::machine().host) detail::machine().host->file_saved(name);
  return true;
}

int remove_stale_temporaries(const char* name) {
  const std::string path = resolve_links(name);
  if (path.empty()) return 0;
  // Under the savers' lock, no save is between making its temporary and swapping it in: every
  // temporary there is one whose save was cut off. A save under way now keeps its own, and the
  // leftovers wait for the next start.
  OldFile old;
  if (!open_old(path, old, false) || (old.missing && old.folder.get() < 0)) return 0;
  const std::string folder = folder_of(path);
  const std::size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (!is_temporary_name(entry->d_name, base + ".")) continue;
    const std::string file = folder + "/" + entry->d_name;
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(file.c_str()) == 0)
      ++removed;
  }
  ::closedir(listing);
  return removed;
}

bool replace_file(const char* name, std::string_view bytes) {
  return update_file(name, [bytes](const std::string*) { return std::string(bytes); });
}

}  // namespace quellix::pc
