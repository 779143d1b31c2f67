/*
 * Builds recording file names from a local time and a sequence number, reads them back, and picks
 * the old ones to remove. Pruning goes through recording_order, so a name that does not read back
 * cleanly is neither counted nor returned. The functions work on names alone and touch no folder.
 */
#include "recording_names.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>

namespace quellix::common {

namespace {

// Where the digits of a recording's time are, and what stands between them.
constexpr std::string_view kTimePattern = "dddd-dd-dd_dd-dd-dd";
// recording_order cuts the time off by kRecordingTimeLength, while is_recording_time compares with
// the pattern's own size. If the two differed, no name would be recognised.
static_assert(kTimePattern.size() == kRecordingTimeLength);

}  // namespace

std::string recording_time(const std::tm& local) {
  char time[32];
  const std::size_t length = std::strftime(time, sizeof time, "%Y-%m-%d_%H-%M-%S", &local);
  return std::string(time, length);
}

bool is_recording_time(std::string_view text) {
  if (text.size() != kTimePattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kTimePattern[i] == 'd' ? !digit : text[i] != kTimePattern[i]) return false;
  }
  return true;
}

std::tm local_time(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0: December 2026 is stored as 126 and 11.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  return local;
}

std::string recording_name(std::string_view time, int sequence) {
  std::string name(time);
  if (sequence > 1) name += "-" + std::to_string(sequence);
  return name + kRecordingExtension;
}

std::string recording_name(const std::tm& local, int sequence) {
  return recording_name(recording_time(local), sequence);
}

std::optional<std::string_view> recording_stem(std::string_view file_name) {
  const std::string_view extension = kRecordingExtension;
  if (file_name.size() <= extension.size() || !file_name.ends_with(extension)) return std::nullopt;
  return file_name.substr(0, file_name.size() - extension.size());
}

std::optional<RecordingOrder> recording_order(std::string_view file_name) {
  const auto stem_or_none = recording_stem(file_name);
  if (!stem_or_none) return std::nullopt;
  std::string_view stem = *stem_or_none;
  // A stem shorter than 19 characters gives a short time, which is_recording_time refuses by its
  // size.
  const std::string_view time = stem.substr(0, std::min(stem.size(), kRecordingTimeLength));
  if (!is_recording_time(time)) return std::nullopt;
  RecordingOrder order{std::string(time), 1};
  stem.remove_prefix(time.size());
  if (stem.empty()) return order;
  // "-N": N from 2 on, written as recording_name writes it.
  if (stem.size() < 2 || stem.front() != '-' || stem[1] == '0') return std::nullopt;
  stem.remove_prefix(1);
  // from_chars accepts a minus sign, so "--3" reads as -3 and falls to the test for less than 2.
  // "-3x" stops before the end, and a number too large for int sets ec.
  const auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), order.sequence);
  if (ec != std::errc() || end != stem.data() + stem.size() || order.sequence < 2)
    return std::nullopt;
  return order;
}

std::vector<std::string> recordings_to_prune(const std::vector<std::string>& names,
                                             std::size_t kept) {
  std::vector<std::pair<RecordingOrder, std::string>> ours;
  for (const std::string& name : names)
    if (auto order = recording_order(name)) ours.emplace_back(std::move(*order), name);
  // This also keeps the unsigned subtraction below from wrapping.
  if (ours.size() <= kept) return {};
  std::sort(ours.begin(), ours.end());
  std::vector<std::string> removed;
  // After the sort the oldest come first: with 23 recordings and 20 kept, the first 3 go.
  for (std::size_t i = 0; i < ours.size() - kept; ++i) removed.push_back(std::move(ours[i].second));
  return removed;
}

}  // namespace quellix::common
