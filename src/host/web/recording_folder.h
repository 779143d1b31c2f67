// The player's recordings folder as a game changes it: the name a new recording takes, the
// pruning to the newest few, and the storage told of each file a game wrote or removed.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace quellix::web {

// What a kept game changed in the player's folder, for the storage to follow file by file.
struct FolderChanges {
  std::vector<std::filesystem::path> written;
  std::vector<std::filesystem::path> removed;
};

// The plain files in folder, by name.
std::vector<std::string> names_in(const std::filesystem::path& folder);
// The recording's name in recordings/ for a game started at local: the first of its second
// that no other holds.
std::filesystem::path new_recording_name(const std::tm& local);
// The oldest of the dated recordings go, so that the newest kRecordingsKept remain.
void prune_recordings(FolderChanges& changes);
// Puts what changed into the browser's storage, file by file.
void store_changes(const FolderChanges& changes);
// How many of the storage's reads and writes have failed so far: one more after a keep says it
// did not reach the storage whole.
int store_failures();

}  // namespace quellix::web
