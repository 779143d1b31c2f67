// What `quellix --list-recordings` shows: the recordings kept, newest first, and the hi-score
// table with the recording of each entry that can be watched.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace quellix::sdl {

// recordings: the recordings folder (its names are shown as they are under it); table: the
// SCORE.DAT of the game folder, or nullopt when there is none.
void list_recordings(std::ostream& out, const std::filesystem::path& recordings,
                     const std::optional<std::string>& table);

}  // namespace quellix::sdl
