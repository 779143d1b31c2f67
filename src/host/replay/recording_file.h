// A recording on disk: the header, then the event stream compressed with zlib (docs/replay.md).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "event_stream.h"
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
  void write(std::string_view events) { deflate_some(events, Flush::kNone); }
  // Writes events and everything before them to the file, whole to the last byte, so that a
  // crash after this loses nothing of them: the file then reads as cut off after them.
  void write_through(std::string_view events);
  // Ends the compressed stream and closes the file; false (and error()) when anything failed.
  bool close();

 private:
  enum class Flush { kNone, kSync, kFinish };
  void deflate_some(std::string_view events, Flush flush);
  void fail(const std::string& what);

  struct Stream;
  std::unique_ptr<Stream> stream_;
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::string error_;
};

// The largest file taken for a recording. Its compressed stream stays in memory while it is
// replayed, so that a replay can start again from the beginning at no more cost than its
// first start (a jump back re-runs the run); 16 MiB is far more than a day of play takes.
inline constexpr std::size_t kMaxRecordingBytes = std::size_t{16} << 20;

// A recording checked from end to end and ready to replay, as often as wanted: each Player
// made of it unpacks the stream afresh as it goes, and none holds it whole.
struct Recording {
  Header header;
  std::string packed;        // the compressed event stream, checked to be well formed
  std::uint64_t end_us = 0;  // the clock when the run ended (or where the file was cut off)
  // The file stops short (a crash, a kill): it replays up to its last whole call, and then ends
  // as if the host had ended it with status 0. Whoever must have the whole run (a table of
  // verified scores, a link) refuses it; cut_off_note() says it for the player.
  bool cut_off = false;
};

// "cut off: it replays up to machine time N ms, where the file stops short".
std::string cut_off_note(const Recording& recording);
// What a refusal of a cut-off recording says (the reason a cut-off file read before it could
// be replayed).
inline constexpr const char* kCutOffError = "truncated: its recorded input stops short";

// The events of a recording in their order, unpacked as they are read.
class RecordedEvents {
 public:
  explicit RecordedEvents(const Recording& recording);
  ~RecordedEvents();
  RecordedEvents(const RecordedEvents&) = delete;
  RecordedEvents& operator=(const RecordedEvents&) = delete;
  std::optional<Decoded> next();
  std::uint64_t clock() const { return reader_.clock(); }

 private:
  std::unique_ptr<class PackedStream> stream_;
  EventReader reader_;
};

struct RecordingRead {
  std::optional<Recording> recording;
  std::string error;  // what is wrong, when recording is empty
};
// Both check the whole stream before they answer, unpacking it a little at a time: the memory
// it takes does not grow with the file's stream, and a file larger than kMaxRecordingBytes is
// refused unread.
RecordingRead decode_recording(std::string_view bytes);
RecordingRead read_recording(const std::filesystem::path& file);

}  // namespace quellix::replay
