#include "recordings.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quellix::sdl {

namespace fs = std::filesystem;

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

// Takes name for the whole file at from, or says that another game has it (false). The name
// comes into being with the whole recording in it: renamed there where nothing is (a system
// call of newer kernels, not every file system has it), else linked there; only where the folder
// has neither is it claimed empty first and the recording renamed over the claim, and a kill
// in that moment leaves an empty recording.
bool take_name(const fs::path& from, const fs::path& name) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS)
    throw fs::filesystem_error("cannot name the recording", from, name, last_error());
  if (::link(from.c_str(), name.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  const int claim = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (claim < 0 && errno == EEXIST) return false;
  if (claim < 0) throw fs::filesystem_error("cannot name the recording", name, last_error());
  ::close(claim);
  if (::rename(from.c_str(), name.c_str()) != 0) {
    const std::error_code ec = last_error();
    ::unlink(name.c_str());
    throw fs::filesystem_error("cannot name the recording", from, name, ec);
  }
  return true;
}

const fs::path& made(const fs::path& folder) {
  fs::create_directories(folder);
  return folder;
}

}  // namespace

NewRecording::NewRecording(const fs::path& folder, const std::tm& local)
    : folder_(made(folder)), local_(local), temporary_(folder_, kUnfinishedPrefix) {}

namespace {

// The first free name of its second for the file at from, taken; then the oldest go.
fs::path place(const fs::path& folder, const fs::path& from, std::string_view time) {
  for (int sequence = 1;; ++sequence) {
    const fs::path to = folder / recording_name(time, sequence);
    if (take_name(from, to)) {
      prune_recordings(folder);
      return to;
    }
  }
}

}  // namespace

fs::path NewRecording::keep() {
  const fs::path to = place(folder_, temporary_.path(), common::recording_time(local_));
  temporary_.placed();
  return to;
}

void NewRecording::mark_played() {
  const std::string name = temporary_.path().filename().string();
  const std::string random = name.substr(name.size() - 6);
  temporary_.rename_to(folder_ / (kPlayedPrefix + common::recording_time(local_) + "-" + random));
}

void remove_stale_recordings(const fs::path& folder) {
  remove_left_behind(folder, kUnfinishedPrefix);
  each_left_behind(folder, kPlayedPrefix, [&](const fs::path& file) {
    // ".game-" TIME "-" six characters.
    const std::string name = file.filename().string();
    const std::size_t prefix = std::string_view(kPlayedPrefix).size();
    if (name.size() != prefix + common::kRecordingTimeLength + 7) return;
    const std::string time = name.substr(prefix, common::kRecordingTimeLength);
    if (!common::is_recording_time(time) || name[prefix + common::kRecordingTimeLength] != '-')
      return;
    try {
      place(folder, file, time);
    } catch (const fs::filesystem_error&) {
      // Left where it is: the next start tries again.
    }
  });
}

void prune_recordings(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  // Another game pruning at the same moment may have removed some already.
  for (const std::string& old : common::recordings_to_prune(names, common::kRecordingsKept))
    fs::remove(folder / old, ec);
}

}  // namespace quellix::sdl
