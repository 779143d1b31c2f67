#include "recordings.h"

#include <algorithm>
#include <vector>

namespace quellix::sdl {

namespace fs = std::filesystem;

std::string recording_name(const std::tm& local) {
  char name[32];
  std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &local);
  return std::string(name) + kRecordingExtension;
}

fs::path make_room_for_recording(const fs::path& folder, const std::tm& local) {
  fs::create_directories(folder);
  std::vector<fs::path> recordings;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == kRecordingExtension)
      recordings.push_back(entry.path());
  }
  std::sort(recordings.begin(), recordings.end());
  const std::size_t keep_old = kRecordingsKept - 1;
  for (std::size_t i = 0; i + keep_old < recordings.size(); ++i) fs::remove(recordings[i]);

  // Two games started within one second (a quick restart) each keep their own file.
  const std::string stem = recording_name(local).substr(0, 19);
  fs::path path = folder / (stem + kRecordingExtension);
  for (int n = 2; fs::exists(path); ++n)
    path = folder / (stem + "-" + std::to_string(n) + kRecordingExtension);
  return path;
}

}  // namespace quellix::sdl
