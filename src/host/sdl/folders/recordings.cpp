#include "recordings.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <system_error>
#include <utility>
#include <vector>

namespace quellix::sdl {

namespace fs = std::filesystem;

namespace {

// "YYYY-MM-DD_HH-MM-SS": where the digits are, and what stands between them.
constexpr std::string_view kTimePattern = "dddd-dd-dd_dd-dd-dd";

bool is_time(std::string_view text) {
  if (text.size() != kTimePattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kTimePattern[i] == 'd' ? !digit : text[i] != kTimePattern[i]) return false;
  }
  return true;
}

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

std::string recording_name(const std::tm& local, int sequence) {
  char name[32];
  std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &local);
  std::string result = name;
  if (sequence > 1) result += "-" + std::to_string(sequence);
  return result + kRecordingExtension;
}

std::optional<RecordingOrder> recording_order(std::string_view file_name) {
  const std::string_view extension = kRecordingExtension;
  if (file_name.size() <= extension.size() ||
      file_name.substr(file_name.size() - extension.size()) != extension)
    return std::nullopt;
  std::string_view stem = file_name.substr(0, file_name.size() - extension.size());
  if (!is_time(stem.substr(0, kTimePattern.size()))) return std::nullopt;
  RecordingOrder order{std::string(stem.substr(0, kTimePattern.size())), 1};
  stem.remove_prefix(std::min(stem.size(), kTimePattern.size()));
  if (stem.empty()) return order;
  // "-N": N from 2 on, written as recording_name writes it.
  if (stem.size() < 2 || stem.front() != '-' || stem[1] == '0') return std::nullopt;
  stem.remove_prefix(1);
  const auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), order.sequence);
  if (ec != std::errc() || end != stem.data() + stem.size() || order.sequence < 2)
    return std::nullopt;
  return order;
}

NewRecording::NewRecording(const fs::path& folder, const std::tm& local)
    : folder_(made(folder)), local_(local), temporary_(folder_, kUnfinishedPrefix) {}

namespace {

// The first free name of its second for the file at from, taken; then the oldest go.
fs::path place(const fs::path& folder, const fs::path& from, std::string_view time) {
  for (int sequence = 1;; ++sequence) {
    std::string name(time);
    if (sequence > 1) name += "-" + std::to_string(sequence);
    const fs::path to = folder / (name + kRecordingExtension);
    if (take_name(from, to)) {
      prune_recordings(folder);
      return to;
    }
  }
}

std::string time_of(const std::tm& local) {
  const std::string name = recording_name(local);
  return name.substr(0, name.size() - std::string_view(kRecordingExtension).size());
}

}  // namespace

fs::path NewRecording::keep() {
  const fs::path to = place(folder_, temporary_.path(), time_of(local_));
  temporary_.placed();
  return to;
}

void NewRecording::mark_played() {
  const std::string name = temporary_.path().filename().string();
  const std::string random = name.substr(name.size() - 6);
  temporary_.rename_to(folder_ / (kPlayedPrefix + time_of(local_) + "-" + random));
}

void remove_stale_recordings(const fs::path& folder) {
  remove_left_behind(folder, kUnfinishedPrefix);
  each_left_behind(folder, kPlayedPrefix, [&](const fs::path& file) {
    // ".game-" TIME "-" six characters.
    const std::string name = file.filename().string();
    const std::size_t prefix = std::string_view(kPlayedPrefix).size();
    if (name.size() != prefix + kTimePattern.size() + 7) return;
    const std::string time = name.substr(prefix, kTimePattern.size());
    if (!is_time(time) || name[prefix + kTimePattern.size()] != '-') return;
    try {
      place(folder, file, time);
    } catch (const fs::filesystem_error&) {
      // Left where it is: the next start tries again.
    }
  });
}

void prune_recordings(const fs::path& folder) {
  std::vector<std::pair<RecordingOrder, fs::path>> ours;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (auto order = recording_order(it->path().filename().string()))
      ours.emplace_back(std::move(*order), it->path());
  }
  if (ours.size() <= static_cast<std::size_t>(kRecordingsKept)) return;
  std::sort(ours.begin(), ours.end());
  const std::size_t extra = ours.size() - static_cast<std::size_t>(kRecordingsKept);
  // Another game pruning at the same moment may have removed some already.
  for (std::size_t i = 0; i < extra; ++i) fs::remove(ours[i].second, ec);
}

}  // namespace quellix::sdl
