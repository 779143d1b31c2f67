// The player's recordings: every game the desktop program plays goes into recordings/ in the
// game folder, named by its date and time, and only the newest few are kept.
//
// A recording is written under a temporary name that no start counts and takes its own name
// only once it is whole, so a game killed half-way leaves no file among the recordings; and only
// names of this form are ever counted or removed, so a file the player put there stays.
#pragma once

#include <ctime>
#include <filesystem>

#include "recording_names.h"
#include "temporary_file.h"

namespace quellix::sdl {

// How recordings are named, ordered and kept is the same on the page (common/recording_names.h).
using common::kRecordingsFolder;
using common::recording_name;
using common::recording_order;
using common::RecordingOrder;

// A recording not yet whole: hidden, and no recording's name.
inline constexpr const char* kUnfinishedPrefix = ".unfinished-";
// One not yet whole of a run that is a game by now, named with the time it started:
// ".game-2026-12-22_18-05-09-XXXXXX". Left behind by a crash or a kill, it is no loss: a later
// start gives it its recording's name, and it replays as far as it was written.
inline constexpr const char* kPlayedPrefix = ".game-";

// A recording being written: a fresh temporary file in the recordings folder, locked for as
// long as this lives, under a name no start counts as a recording (kUnfinishedPrefix), and
// removed at the end unless it was kept.
class NewRecording {
 public:
  // Makes folder if needed, and the file there exclusively. Throws
  // std::filesystem::filesystem_error.
  NewRecording(const std::filesystem::path& folder, const std::tm& local);
  NewRecording(const NewRecording&) = delete;
  NewRecording& operator=(const NewRecording&) = delete;

  // Where the recording is written meanwhile.
  const std::filesystem::path& file() const { return temporary_.path(); }
  // Gives the whole recording its name, the first of its second that no other game holds
  // (taken exclusively: two games never share one), then removes the oldest of ours so that
  // kRecordingsKept remain. Returns the name. Throws std::filesystem::filesystem_error.
  std::filesystem::path keep();
  // The run is a game now: if it is cut off before keep(), a later start keeps what there is.
  // Throws std::filesystem::filesystem_error.
  void mark_played();

 private:
  std::filesystem::path folder_;
  std::tm local_;
  TemporaryFile temporary_;  // removed at the end unless kept
};

// Deals with the temporaries in folder of runs that ended without finishing them (killed, the
// machine off): only ours, and none that a running game still holds or has only just made. One
// that was only the title screen is removed; one of a game takes its name among the
// recordings, cut off where it was cut off.
void remove_stale_recordings(const std::filesystem::path& folder);

// Leaves the newest kRecordingsKept recordings of ours in folder and removes the rest.
void prune_recordings(const std::filesystem::path& folder);

}  // namespace quellix::sdl
