#include "recording_folder.h"

#include <emscripten.h>

#include <system_error>

#include "page_bridge.h"
#include "recording_names.h"

namespace quellix::web {

namespace fs = std::filesystem;
using common::kRecordingsFolder;
using common::recording_name;
using common::recordings_to_prune;

namespace {

// clang-format off
EM_JS(int, js_store_failures, (), { return Quellix.storeFailures || 0; });
// clang-format on

}  // namespace

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  return names;
}

fs::path new_recording_name(const std::tm& local) {
  for (int sequence = 1;; ++sequence) {
    const fs::path name = fs::path(kRecordingsFolder) / recording_name(local, sequence);
    std::error_code ec;
    if (!fs::exists(name, ec)) return name;
  }
}

void prune_recordings(FolderChanges& changes) {
  std::error_code ec;
  for (const std::string& old : recordings_to_prune(names_in(kRecordingsFolder))) {
    const fs::path file = fs::path(kRecordingsFolder) / old;
    if (fs::remove(file, ec)) changes.removed.push_back(file);
  }
}

// Only what a game changed goes to the storage, never the folder as a whole: another tab may
// have kept games of its own there since this one loaded.
void store_changes(const FolderChanges& changes) {
  for (const fs::path& file : changes.written) store_file(fs::absolute(file).string());
  for (const fs::path& file : changes.removed) forget_file(fs::absolute(file).string());
}

int store_failures() { return js_store_failures(); }

}  // namespace quellix::web
