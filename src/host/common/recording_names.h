// The names of the recordings a host keeps of its games: each goes into recordings/ in the
// player's folder, named by the local date and time it started, and only the newest few are
// kept. The desktop and the page name them alike, so that a recording moved from one to the
// other takes its place among the others there, and both count and remove only names of this
// form: a file the player put there stays.
#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace quellix::common {

inline constexpr const char* kRecordingsFolder = "recordings";
inline constexpr const char* kRecordingExtension = ".qrec";
inline constexpr std::size_t kRecordingsKept = 20;
// "YYYY-MM-DD_HH-MM-SS": the time a recording's name starts with.
inline constexpr std::size_t kRecordingTimeLength = 19;

// The local moment a recording's name is made from: the calendar's own numbers (month 1 to
// 12), as a clock shows them.
std::tm local_time(int year, int month, int day, int hour, int minute, int second);

// "2026-12-22_18-05-09": local as the time in a recording's name.
std::string recording_time(const std::tm& local);
// Whether text is a time as recording_time writes it (the digits and what stands between them,
// not whether the date is one of the calendar's).
bool is_recording_time(std::string_view text);

// "2026-12-22_18-05-09.qrec" for the first game started in that second, then
// "2026-12-22_18-05-09-2.qrec", "-3", ... for the next ones (sequence 2, 3, ...).
std::string recording_name(std::string_view time, int sequence = 1);
std::string recording_name(const std::tm& local, int sequence = 1);

// A file name without its ".qrec"; nullopt for a name that does not end in it (or is only it).
std::optional<std::string_view> recording_stem(std::string_view file_name);

// Where a recording of ours stands among the others: the time in its name (its fields in
// order, fixed width, so they compare as text), then its sequence number. Names compared as
// text would put "-10" before "-2", and "-2" before the same second's plain name.
// (Written out rather than a defaulted <=>: the page's standard library has no <=> for strings.)
struct RecordingOrder {
  std::string time;
  int sequence = 1;
  friend bool operator==(const RecordingOrder&, const RecordingOrder&) = default;
  friend bool operator<(const RecordingOrder& a, const RecordingOrder& b) {
    return std::tie(a.time, a.sequence) < std::tie(b.time, b.sequence);
  }
};
// nullopt for a file name that is not one recording_name gives.
std::optional<RecordingOrder> recording_order(std::string_view file_name);

// Of the file names in a recordings folder, those to remove so that the newest `kept` of ours
// remain: the oldest first by the time in their names, then by their number in that second.
// Names of any other form are never counted or removed.
std::vector<std::string> recordings_to_prune(const std::vector<std::string>& names,
                                             std::size_t kept = kRecordingsKept);

}  // namespace quellix::common
