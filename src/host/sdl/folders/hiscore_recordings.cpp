#include "hiscore_recordings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <system_error>
#include <utility>

namespace quellix::sdl {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRows = 10;
constexpr std::string_view kExtension = ".qrec";

std::string file_safe(std::string_view name) {
  std::string safe;
  for (const char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    safe.push_back(plain ? c : '_');
  }
  return safe.empty() ? "_" : safe;
}

// What a recording's name says of its entry: its place, score and name (as file_safe made it).
struct Named {
  int place = 0;
  std::uint32_t score = 0;
  std::string name;
  fs::path file;
};

std::optional<Named> named(const fs::path& file) {
  const std::string text = file.filename().string();
  if (text.size() <= kExtension.size() + 4 || !text.ends_with(kExtension)) return std::nullopt;
  const std::string_view stem(text.data(), text.size() - kExtension.size());
  Named n;
  n.file = file;
  auto number = [](std::string_view digits, auto& value) {
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size() && !digits.empty();
  };
  const std::size_t first = stem.find('_');
  const std::size_t second = stem.find('_', first == std::string_view::npos ? 0 : first + 1);
  if (first != 2 || second == std::string_view::npos || second + 1 == stem.size())
    return std::nullopt;
  if (!number(stem.substr(0, 2), n.place) || n.place < 1 || n.place > static_cast<int>(kRows) ||
      !number(stem.substr(first + 1, second - first - 1), n.score))
    return std::nullopt;
  n.name = std::string(stem.substr(second + 1));
  if (file_safe(n.name) != n.name) return std::nullopt;
  return n;
}

using Key = std::pair<std::uint32_t, std::string>;
Key key_of(const TableEntry& entry) { return {entry.score, file_safe(entry.name)}; }

std::vector<Named> recordings_in(const fs::path& folder) {
  std::vector<Named> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (auto n = named(it->path())) found.push_back(std::move(*n));
  }
  std::sort(found.begin(), found.end(),
            [](const Named& a, const Named& b) { return a.place < b.place; });
  return found;
}

}  // namespace

std::optional<std::vector<TableEntry>> read_score_table(std::string_view bytes) {
  std::string text;
  for (const char c : bytes)
    if (c != '\r') text.push_back(c);
  std::size_t at = text.find(';');
  if (at == std::string::npos || at >= 1000) return std::nullopt;
  at += 2;  // the ";" and the line end after it
  std::vector<TableEntry> rows;
  for (;;) {
    const std::size_t name_end = text.find(';', at);
    if (name_end == std::string::npos) return std::nullopt;
    const std::size_t score_end = text.find(';', name_end + 1);
    // No separator after the score: the file ends before its "@".
    if (score_end == std::string::npos || score_end + 1 >= text.size()) return std::nullopt;
    TableEntry entry;
    entry.name = text.substr(at, name_end - at);
    // Leading blanks skipped, digits up to the first that is not one, as the game converts.
    std::string_view score(text.data() + name_end + 1, score_end - name_end - 1);
    while (!score.empty() && (score.front() == ' ' || score.front() == '\t'))
      score.remove_prefix(1);
    std::uint64_t value = 0;
    for (const char c : score) {
      if (c < '0' || c > '9') break;
      value = (value * 10 + static_cast<std::uint64_t>(c - '0')) & 0xFFFFFFFFu;
    }
    entry.score = static_cast<std::uint32_t>(value);
    if (rows.size() < kRows) rows.push_back(std::move(entry));
    const char separator = text[score_end + 1];
    at = score_end + 2;
    if (separator == '@') break;
  }
  rows.resize(kRows);
  return rows;
}

std::string hiscore_file_name(int place, const TableEntry& entry) {
  char rank[4];
  std::snprintf(rank, sizeof rank, "%02d", place);
  return std::string(rank) + "_" + std::to_string(entry.score) + "_" + file_safe(entry.name) +
         std::string(kExtension);
}

void keep_hiscore_recordings(const fs::path& recordings, const std::optional<std::string>& before,
                             const std::optional<std::string>& after,
                             const std::optional<fs::path>& game) {
  const auto rows = after ? read_score_table(*after) : std::nullopt;
  if (!rows) return;
  const auto old_rows = before ? read_score_table(*before) : std::nullopt;
  const fs::path folder = recordings / kHiscoresFolder;
  std::vector<Named> kept = recordings_in(folder);

  // The entries the run made: as many of each name and score as the table holds more of now.
  std::map<Key, int> added;
  if (old_rows && game) {
    for (const auto& row : *rows) ++added[key_of(row)];
    for (const auto& row : *old_rows) --added[key_of(row)];
  }
  // Each row takes a recording of its entry that was there, in the order of their places, or
  // else, as an entry the run made, the run's own.
  std::vector<std::optional<fs::path>> source(kRows);
  std::vector<bool> used(kept.size(), false);
  std::vector<bool> from_game(kRows, false);
  for (std::size_t i = 0; i < kRows; ++i) {
    const TableEntry& row = (*rows)[i];
    if (row.name.empty() && row.score == 0) continue;  // an empty row is no entry
    const Key key = key_of(row);
    for (std::size_t k = 0; k < kept.size() && !source[i]; ++k) {
      if (used[k] || kept[k].score != key.first || kept[k].name != key.second) continue;
      used[k] = true;
      source[i] = kept[k].file;
    }
    if (!source[i] && added[key] > 0) {
      --added[key];
      source[i] = *game;
      from_game[i] = true;
    }
  }
  std::error_code ec;
  for (std::size_t k = 0; k < kept.size(); ++k)
    if (!used[k]) fs::remove(kept[k].file, ec);
  // Renamed in two steps, through names no row has, so that no rename lands on a file that
  // has yet to move.
  std::vector<std::optional<fs::path>> moving(kRows);
  for (std::size_t i = 0; i < kRows; ++i) {
    if (!source[i] || from_game[i]) continue;
    const fs::path to = folder / hiscore_file_name(static_cast<int>(i + 1), (*rows)[i]);
    if (*source[i] == to) continue;
    const fs::path aside = folder / (".moving-" + std::to_string(i));
    fs::rename(*source[i], aside, ec);
    if (!ec) moving[i] = aside;
  }
  for (std::size_t i = 0; i < kRows; ++i) {
    const fs::path to = folder / hiscore_file_name(static_cast<int>(i + 1), (*rows)[i]);
    if (moving[i]) fs::rename(*moving[i], to, ec);
    if (!from_game[i]) continue;
    fs::create_directories(folder, ec);
    // A second name of the same file where the folder allows it, else a copy.
    fs::create_hard_link(*source[i], to, ec);
    if (ec) fs::copy_file(*source[i], to, fs::copy_options::overwrite_existing, ec);
  }
}

std::vector<TableRow> table_rows(const fs::path& recordings, std::string_view table) {
  std::vector<TableRow> out;
  const auto rows = read_score_table(table);
  if (!rows) return out;
  for (std::size_t i = 0; i < rows->size(); ++i) {
    TableRow row{static_cast<int>(i + 1), (*rows)[i], std::nullopt};
    const fs::path file = recordings / kHiscoresFolder / hiscore_file_name(row.place, row.entry);
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) row.recording = file;
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace quellix::sdl
