/*
 * Prints two lists to a stream. The first collects the regular files whose names yield a recording
 * order and sorts them. The second takes its rows from table_rows, which also looks up each
 * entry's recording.
 */
#include "recording_list.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "hiscore_recordings.h"
#include "recordings.h"

namespace quellix::sdl {

namespace fs = std::filesystem;

namespace {

// A table from elsewhere may hold any bytes in its names: a terminal is shown only the printable
// ones, never a control sequence of a stranger's.
std::string printable(const std::string& name) {
  std::string shown = name;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
  return shown;
}

}  // namespace

void list_recordings(std::ostream& out, const fs::path& recordings,
                     const std::optional<std::string>& table) {
  std::vector<std::pair<RecordingOrder, std::string>> ours;
  std::error_code ec;
  // A folder that cannot be opened sets ec, so the loop never starts and the list says "none".
  for (fs::directory_iterator it(recordings, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (auto order = recording_order(name)) ours.emplace_back(std::move(*order), name);
  }
  // Swapped operands give descending order; the name decides between equal orders.
  std::sort(ours.begin(), ours.end(), [](const auto& a, const auto& b) { return b < a; });
  out << "Recordings in " << recordings.string() << ", newest first:\n";
  if (ours.empty()) out << "  none\n";
  for (const auto& [order, name] : ours) out << "  " << name << '\n';

  out << "Hi-score table, with the games that can be watched (quellix --replay FILE):\n";
  // An absent table and one that does not parse both give no rows, hence one message.
  const auto rows = table ? table_rows(recordings, *table) : std::vector<TableRow>{};
  if (rows.empty()) out << "  no table that reads\n";
  for (const TableRow& row : rows) {
    char line[64];
    // A name over 14 characters pushes the score right; snprintf cuts the line at 63.
    std::snprintf(line, sizeof line, "  %2d. %-14s %10u  ", row.place,
                  printable(row.entry.name).c_str(), row.entry.score);
    out << line;
    if (row.recording) {
      out << (fs::path(kHiscoresFolder) / row.recording->filename()).string() << '\n';
    } else {
      out << "-\n";
    }
  }
}

}  // namespace quellix::sdl
