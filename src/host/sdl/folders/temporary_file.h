// Files written whole under a temporary name and renamed into place once complete, so that a
// kill or a full disk half-way never leaves a partial file where a later start reads or counts
// one. The temporary is locked while it is written: a start that finds one unlocked (and not
// just made) knows its writer is gone and removes it, and leaves a running game's alone.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace quellix::sdl {

// How old an unlocked temporary must be before it counts as left behind: the lock is taken a
// moment after the file is made, and in that moment it must not be taken for a dead game's.
inline constexpr std::chrono::seconds kLeftBehindAfter{10};

// A temporary made exclusively in folder, named prefix and six random characters, and locked.
class TemporaryFile {
 public:
  // Throws std::filesystem::filesystem_error when the file cannot be made or locked (a file
  // nobody holds locked is one the next start may remove), and leaves nothing behind then.
  TemporaryFile(const std::filesystem::path& folder, const std::string& prefix);
  // Removes the file unless it was renamed into place; lets the lock go.
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  int fd() const { return fd_; }
  // Writes bytes whole and to the disk; false with errno when it could not.
  bool write_all(const std::string& bytes);
  // The file is in its place under another name now (or gone): nothing to remove at the end.
  void placed() { placed_ = true; }
  // Renames the file, still a temporary, in its folder (the lock goes with it). Throws
  // std::filesystem::filesystem_error.
  void rename_to(const std::filesystem::path& to);

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool placed_ = false;
};

// Removes the files of folder named prefix and six characters that nobody holds locked and
// that are older than kLeftBehindAfter. Anything else stays, and so does whatever cannot be
// looked at.
void remove_left_behind(const std::filesystem::path& folder, const std::string& prefix);

// Calls what(file) for each file of folder whose name starts with prefix and that nobody holds
// locked and is older than kLeftBehindAfter, with the file locked meanwhile.
void each_left_behind(const std::filesystem::path& folder, const std::string& prefix,
                      const std::function<void(const std::filesystem::path&)>& what);

}  // namespace quellix::sdl
