// The page's recordings of the games in the hi-score table: a game whose score is in the table
// has its recording in recordings/hiscores/ as well, for as long as its entry is there. The
// recordings themselves are named as the desktop names its own (common/recording_names.h).
// What is decided here needs no browser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellix::web {

inline constexpr const char* kHiscoreRecordingsFolder = "recordings/hiscores";

// A row of SCORE.DAT as the game writes it.
struct TableRow {
  std::string name;
  std::uint32_t score = 0;
  bool operator==(const TableRow&) const = default;
};
// The rows of a table the game wrote; empty for bytes that are not one.
std::vector<TableRow> table_rows(std::string_view score_file);
// The rows of `after` that `before` did not have: the entries a run put in.
std::vector<TableRow> rows_added(const std::vector<TableRow>& before,
                                 const std::vector<TableRow>& after);

// The hi-score copy of the recording `recording` (a name recording_name gave) for the entry
// `row`: "<recording's stem>_<score>_<name in hex>.qrec", so that any name the game allows
// makes a plain file name, and the entry can be read back from it exactly.
std::string hiscore_recording_name(std::string_view recording, const TableRow& row);
// The entry a hi-score copy is of, and the recording's own name; nullopt for another file.
struct HiscoreRecording {
  TableRow row;
  std::string recording;
};
std::optional<HiscoreRecording> parse_hiscore_recording(std::string_view file_name);
// Of the files in recordings/hiscores/, those whose entry is no longer in the table.
std::vector<std::string> hiscores_to_prune(const std::vector<std::string>& names,
                                           const std::vector<TableRow>& table);

}  // namespace quellix::web
