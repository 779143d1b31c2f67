#include "scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string_view>
#include <system_error>

#include "file_util.h"

namespace quellix::replay {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "quellix-replay-";
// In every scratch folder, locked for as long as its replay runs. It is made and locked under a
// name of its own first and takes this name only once locked: a replay that looks in the
// moment between making and locking must not find it free and take the folder for a dead one's.
constexpr const char* kLockFile = ".in-use";
constexpr const char* kLockBeingMade = ".in-use.XXXXXX";
// A scratch folder without its lock file is one being made this moment, or one of a replay
// killed in that moment: left alone unless it is this old.
constexpr auto kUnlockedAge = std::chrono::hours(1);

// Ours by its name: the prefix and mkdtemp's six letters or digits.
bool is_scratch_name(std::string_view name) { return pc::is_temporary_name(name, kPrefix); }

int open_lock(const fs::path& folder) {
  return ::open((folder / kLockFile).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
}

// Removes folder if it is a scratch folder of this user's that no replay uses any more.
void remove_if_stale(const fs::path& folder) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return;
  std::error_code ec;
  const int lock = open_lock(folder);
  if (lock < 0) {
    const auto age =
        std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(st.st_mtime);
    if (errno == ENOENT && age > kUnlockedAge) fs::remove_all(folder, ec);
    return;
  }
  // Taken: its replay is gone (a killed one lets go of its lock with its life).
  if (::flock(lock, LOCK_EX | LOCK_NB) == 0) fs::remove_all(folder, ec);
  ::close(lock);
}

void remove_stale_scratch_folders(const fs::path& temporary) {
  // A shared temporary folder may hold thousands of other programs' files: each is only a name
  // to compare, with nothing made of it (a path, a string) unless it is one of ours.
  DIR* dir = ::opendir(temporary.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (is_scratch_name(name)) remove_if_stale(temporary / name);
  }
  ::closedir(dir);
}

}  // namespace

ScratchFolder::ScratchFolder(const fs::path& pictures_from, const Header& header)
    : previous_(fs::current_path()) {
  const fs::path temporary = fs::temp_directory_path();
  // Replays killed before they could clean up left their folders; other replays may be running.
  remove_stale_scratch_folders(temporary);
  std::string pattern = (temporary / (std::string(kPrefix) + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    throw fs::filesystem_error("cannot make a scratch folder", pattern,
                               std::error_code(errno, std::generic_category()));
  }
  path_ = pattern;
  try {
    std::string being_made = (path_ / kLockBeingMade).string();
    lock_ = ::mkostemp(being_made.data(), O_CLOEXEC);
    int locked = -1;
    if (lock_ >= 0) {
      do {
        locked = ::flock(lock_, LOCK_EX);
      } while (locked != 0 && errno == EINTR);
    }
    if (locked != 0 || ::rename(being_made.c_str(), (path_ / kLockFile).c_str()) != 0) {
      throw fs::filesystem_error("cannot lock", path_ / kLockFile,
                                 std::error_code(errno, std::generic_category()));
    }
    for (const char* name : {common::kSpriteFile, common::kBackgroundFile}) {
      if (fs::exists(pictures_from / name)) fs::copy_file(pictures_from / name, path_ / name);
    }
    put_scores_back(header);
    fs::current_path(path_);
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    if (lock_ >= 0) ::close(lock_);
    throw;
  }
}

void ScratchFolder::put_scores_back(const Header& header) const {
  const fs::path file = path_ / common::kScoreFile;
  if (!header.scores) {
    fs::remove(file);
    return;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << *header.scores;
  if (!out.flush())
    throw fs::filesystem_error("cannot write", file, std::make_error_code(std::errc::io_error));
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  fs::remove_all(path_, ignored);
  ::close(lock_);
}

}  // namespace quellix::replay
