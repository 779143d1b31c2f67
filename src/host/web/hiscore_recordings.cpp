/*
 * Ties rows of the score table to recording files through the file names alone: a copy's name
 * carries the whole row, so no index is kept beside the files. A table's bytes become rows, the
 * rows a run added are found by comparing two tables, and each can be turned into a file name.
 * Later the names are parsed back and counted against the current table to find files that lost
 * their entry. Nothing is held between calls.
 */
#include "hiscore_recordings.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "recording_names.h"

namespace quellix::web {

namespace {

using common::recording_order;
using common::recording_stem;
using common::RecordingOrder;

// Takes one spelling of each number, so that a score read from a file name writes the same name
// again: "0" and "50" pass, while "", "050", "50x" and the overflowing 4294967296 do not.
std::optional<std::uint32_t> number(std::string_view digits) {
  std::uint32_t value = 0;
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

constexpr char kHex[] = "0123456789ABCDEF";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<TableRow> table_rows(std::string_view score_file) {
  // The game writes its header, ";", a line end, then each row as "name;score;", the rows
  // apart by line ends and the last followed by "@".
  const std::size_t head = score_file.find(";\r\n");
  // With '@' last there is at least one byte after the header's line end, so the length below
  // cannot wrap.
  if (head == std::string_view::npos || score_file.empty() || score_file.back() != '@') return {};
  std::string_view rest = score_file.substr(head + 3, score_file.size() - head - 4);
  std::vector<TableRow> rows;
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    const std::string_view row = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    const std::size_t split = row.find(';');
    // One unreadable row rejects the whole table. The find comes first because back() must not be
    // called on an empty row.
    if (split == std::string_view::npos || row.back() != ';') return {};
    const auto score = number(row.substr(split + 1, row.size() - split - 2));
    if (!score) return {};
    rows.push_back({std::string(row.substr(0, split)), *score});
  }
  return rows;
}

std::vector<TableRow> rows_added(const std::vector<TableRow>& before,
                                 const std::vector<TableRow>& after) {
  // Matches are struck off a copy so that equal rows are counted: one ANN with 50 before and two
  // after leave one added.
  std::vector<TableRow> old = before;
  std::vector<TableRow> added;
  for (const TableRow& row : after) {
    const auto found = std::find(old.begin(), old.end(), row);
    if (found != old.end()) {
      old.erase(found);
    } else {
      added.push_back(row);
    }
  }
  return added;
}

std::string hiscore_recording_name(std::string_view recording, const TableRow& row) {
  std::string name(recording_stem(recording).value_or(recording));
  name += '_' + std::to_string(row.score) + '_';
  for (const char c : row.name) {
    const auto byte = static_cast<unsigned char>(c);
    name += kHex[byte >> 4];
    name += kHex[byte & 15];
  }
  return name + common::kRecordingExtension;
}

std::optional<HiscoreRecording> parse_hiscore_recording(std::string_view file_name) {
  const auto stem = recording_stem(file_name);
  if (!stem) return std::nullopt;
  const std::size_t name_at = stem->rfind('_');
  if (name_at == std::string_view::npos) return std::nullopt;
  // Searching from the right leaves underscores in the recording's stem alone. If the only '_' is
  // at 0, name_at - 1 wraps to npos, the same '_' is found again, and score_at == 0 rejects the
  // name.
  const std::size_t score_at = stem->rfind('_', name_at - 1);
  if (score_at == std::string_view::npos || score_at == 0) return std::nullopt;
  const std::string_view recording = stem->substr(0, score_at);
  const auto score = number(stem->substr(score_at + 1, name_at - score_at - 1));
  const std::string_view hex = stem->substr(name_at + 1);
  std::string own = std::string(recording) + common::kRecordingExtension;
  if (!recording_order(own) || !score || hex.size() % 2 != 0) return std::nullopt;
  HiscoreRecording parsed{{{}, *score}, std::move(own)};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = hex_value(hex[i]);
    const int low = hex_value(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    parsed.row.name += static_cast<char>(high * 16 + low);
  }
  return parsed;
}

std::vector<std::string> hiscores_to_prune(const std::vector<std::string>& names,
                                           const std::vector<TableRow>& table) {
  // Rows alike (the same name with the same score) are told apart by age: the game puts a new
  // score above the equal ones already there, so the one that falls out of the table first is
  // the oldest, and the newest recordings are the ones whose entries are still in it.
  std::map<std::pair<std::string, std::uint32_t>,
           std::vector<std::pair<RecordingOrder, std::string>>>
      by_row;
  for (const std::string& name : names) {
    const auto parsed = parse_hiscore_recording(name);
    // A file whose name does not parse is never listed for removal.
    if (!parsed) continue;
    by_row[{parsed->row.name, parsed->row.score}].emplace_back(*recording_order(parsed->recording),
                                                               name);
  }
  std::vector<std::string> removed;
  for (auto& [row, files] : by_row) {
    const auto in_table = static_cast<std::size_t>(
        std::count(table.begin(), table.end(), TableRow{row.first, row.second}));
    // This also keeps the unsigned subtraction below from wrapping: three files for one row in the
    // table give up the first two after sorting.
    if (files.size() <= in_table) continue;
    std::sort(files.begin(), files.end());
    for (std::size_t i = 0; i < files.size() - in_table; ++i) removed.push_back(files[i].second);
  }
  return removed;
}

}  // namespace quellix::web
