// What a recorded run started from: the time of day and the game's three files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data_files.h"
#include "time_of_day.h"

namespace quellix::replay {

// A file as it was: there or not, and its size and CRC-32 when it was.
struct FileMark {
  bool present = false;
  std::uint32_t size = 0;
  std::uint32_t crc = 0;
  bool operator==(const FileMark&) const = default;
};
FileMark mark_of(std::string_view bytes);

struct Header {
  common::TimeOfDay start;
  // The unit in which the recording keeps the clock at which each call returned, in
  // microseconds: 1 for a virtual clock, whose steps are few and regular; a millisecond for a
  // real one, whose every microsecond of jitter would cost room and tell a replay nothing.
  std::uint32_t call_clock_us = 1;
  FileMark sprites;                   // pics2.pcx
  FileMark background;                // bg2.pcx
  std::optional<std::string> scores;  // SCORE.DAT as the game found it
};

// The whole file, or nullopt when it cannot be read or is no plain file (a folder, say). Reading
// stops once more than max bytes are in: a file larger than that comes back as its first max + 1.
std::optional<std::string> read_whole(const std::filesystem::path& file,
                                      std::size_t max = static_cast<std::size_t>(-1));
// The header of a run that starts now in folder at start.
Header describe_start(const std::filesystem::path& folder, const common::TimeOfDay& start,
                      std::uint32_t call_clock_us = 1);

// The leading bytes of a recording: magic, version, the header and its CRC-32.
std::string encode_header(const Header& header);

struct HeaderRead {
  std::optional<Header> header;
  std::size_t length = 0;  // bytes the header took
  std::string error;       // what is wrong, when header is empty
};
HeaderRead decode_header(std::string_view bytes);

// Empty when the pictures in folder are those the run was recorded with; else what differs.
std::string check_pictures(const Header& header, const std::filesystem::path& folder);

}  // namespace quellix::replay
