// The recordings of the games in the hi-score table: a game whose score entered the table keeps
// its recording in recordings/hiscores/ for as long as its entry is in the table, named with
// its place, score and name ("01_12345_ANSEL.qrec"). These are files of their own (a second
// name of the same file where the folder allows it), so the pruning of the newest twenty, which
// counts only the dated names in recordings/, never takes them; when an entry falls out of the
// table, its recording goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellix::sdl {

inline constexpr const char* kHiscoresFolder = "hiscores";  // in the recordings folder

struct TableEntry {
  std::string name;
  std::uint32_t score = 0;
  bool operator==(const TableEntry&) const = default;
};

// The ten rows of a SCORE.DAT, read as the game reads them (the header up to its ";" skipped,
// records of name and score ended by ";", the table by "@", carriage returns dropped); nullopt
// for a file the game would not load.
std::optional<std::vector<TableEntry>> read_score_table(std::string_view bytes);

// "01_12345_ANSEL.qrec": the place from 1, the score, and the name with every character that is
// not a letter or a digit made "_" (so that any name makes a file name, on any file system).
std::string hiscore_file_name(int place, const TableEntry& entry);

// Brings the hiscores folder in recordings in line with the table after a run: an entry still
// in the table keeps its recording, renamed for its place now; an entry that left the table
// loses it; the entries the run added (those of after that before did not hold) get game, the
// run's recording, when there is one. Nothing is done with a table that does not read. Throws
// nothing; what cannot be done is left as it is.
void keep_hiscore_recordings(const std::filesystem::path& recordings,
                             const std::optional<std::string>& before,
                             const std::optional<std::string>& after,
                             const std::optional<std::filesystem::path>& game);

// Each row of the table, with its recording when it has one, for --list-recordings.
struct TableRow {
  int place = 0;
  TableEntry entry;
  std::optional<std::filesystem::path> recording;
};
std::vector<TableRow> table_rows(const std::filesystem::path& recordings, std::string_view table);

}  // namespace quellix::sdl
