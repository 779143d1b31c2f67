// Where a replay runs: a folder of its own holding copies of the pictures and the SCORE.DAT the
// recording started from, so that a replay never touches the player's own hi-scores.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "header.h"

namespace quellix::replay {

class ScratchFolder {
 public:
  // Makes the folder under the system's temporary folder, stocks it from pictures_from and the
  // header, and makes it the current folder. Throws std::filesystem::filesystem_error. It holds
  // a lock in the folder while it lives; the folders of replays that were killed (whose lock
  // is free) are removed first.
  ScratchFolder(const std::filesystem::path& pictures_from, const Header& header);
  // Back to the folder before, and the scratch folder gone with everything in it.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The SCORE.DAT as the recording started from it (none, when it had none), for a run that
  // starts again. Throws std::filesystem::filesystem_error.
  void put_scores_back(const Header& header) const;
  // The SCORE.DAT the run left behind (nullopt when there is none).
  std::optional<std::string> scores() const { return read_whole(path_ / common::kScoreFile); }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
  int lock_ = -1;
};

}  // namespace quellix::replay
