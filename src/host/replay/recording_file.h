// A recording on disk: the header, then the event stream compressed with zlib (docs/replay.md).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "header.h"

namespace quellix::replay {

inline constexpr char kMagic[8] = {'Q', 'U', 'E', 'L', 'L', 'I', 'X', 'R'};
inline constexpr std::string_view kMagicText{kMagic, sizeof kMagic};
inline constexpr std::uint16_t kVersion = 1;

// Writes a recording while it is made: the header at once, the events compressed as they come,
// so that a long game never sits whole in memory.
class RecordingWriter {
 public:
  RecordingWriter(const std::filesystem::path& file, const Header& header);
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  // Empty while every write so far succeeded.
  const std::string& error() const { return error_; }
  void write(std::string_view events) { deflate_some(events, false); }
  // Ends the compressed stream and closes the file; false (and error()) when anything failed.
  bool close();

 private:
  void deflate_some(std::string_view events, bool last);
  void fail(const std::string& what);

  struct Stream;
  std::unique_ptr<Stream> stream_;
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::string error_;
};

struct Recording {
  Header header;
  std::string events;        // the stream, checked to be whole and well formed
  std::uint64_t end_us = 0;  // the clock when the run ended
};

struct RecordingRead {
  std::optional<Recording> recording;
  std::string error;  // what is wrong, when recording is empty
};
RecordingRead decode_recording(std::string_view bytes);
RecordingRead read_recording(const std::filesystem::path& file);

}  // namespace quellix::replay
