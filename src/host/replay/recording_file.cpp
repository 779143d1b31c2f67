#include "recording_file.h"

#include <zlib.h>

#include <cstring>

#include "event_stream.h"
#include "packed_stream.h"

namespace quellix::replay {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

std::string malformed_at(std::uint64_t offset) {
  return "damaged: its recorded input is malformed at byte " + std::to_string(offset) +
         " of the stream";
}

// What the compressed stream itself says is wrong, once its reader has stopped; empty when
// nothing is.
std::string stream_fault(const PackedStream& stream) {
  switch (stream.state()) {
    case PackedStream::State::kBroken:
      return "damaged: its recorded input does not unpack";
    case PackedStream::State::kTooMuch:
      return "damaged: its recorded input unpacks to far too much";
    case PackedStream::State::kTooWide:
      return "damaged: its recorded input delivers too much at once";
    case PackedStream::State::kEnded:
      if (stream.stray() != 0)
        return "damaged: " + std::to_string(stream.stray()) +
               " stray bytes after its recorded input";
      return {};
    default:
      return {};
  }
}

// The stream must be whole, or whole up to where the file was cut off: every event well
// formed, no call given more than kMaxInputAtOnce of input, and it ends with the run's end.
// It is read as a replay reads it, a window at a time, so a stream of any length costs the
// same room.
std::string check_events(Recording& recording) {
  PackedStream stream(recording.packed);
  EventReader reader(stream, recording.header.call_clock_us);
  std::uint64_t input_from = 0;  // where the input of the call being read began
  bool any_call = false;
  for (;;) {
    // Most of the stream is whole calls with little or no input, which skim reads at once; each
    // event it stops before is read here.
    if (const std::uint64_t from = reader.skim(input_from, kMaxInputAtOnce); from != input_from) {
      any_call = true;
      input_from = from;
      stream.release(input_from);
    }
    const std::uint64_t at = reader.offset();
    const Event event = reader.step();
    if (event == EventReader::kNoEvent) {
      if (std::string fault = stream_fault(stream); !fault.empty()) return fault;
      const bool at_end = !reader.stopped_inside() && reader.at_end();
      if (stream.state() == PackedStream::State::kStopsShort &&
          (at_end || reader.stopped_inside())) {
        // Cut off after its last whole event: it replays up to its last whole call.
        if (!any_call) return kCutOffError;
        recording.cut_off = true;
        recording.end_us = reader.clock();
        return {};
      }
      if (at_end) return "truncated: its recorded input stops before the run's end";
      return malformed_at(at);
    }
    if (event == Event::kKey || event == Event::kMouse) {
      if (reader.offset() - input_from > kMaxInputAtOnce)
        return "damaged: its recorded input delivers too much at once";
      continue;
    }
    any_call = true;
    input_from = reader.offset();
    stream.release(input_from);
    if (event == Event::kEnd || event == Event::kFinish) {
      const bool more = !reader.at_end();
      if (std::string fault = stream_fault(stream); !fault.empty()) return fault;
      if (more) return "damaged: its recorded input goes on after the run's end";
      recording.end_us = event == Event::kEnd ? reader.last().clock : reader.clock();
      // The run's end is there, but not the stream's: the file was cut just short of whole.
      recording.cut_off = stream.state() == PackedStream::State::kStopsShort;
      return {};
    }
  }
}

RecordingRead check(Header header, std::string packed) {
  RecordingRead read;
  if (packed.empty()) {
    read.error = "truncated: its recorded input is missing";
    return read;
  }
  Recording recording{std::move(header), std::move(packed), 0, false};
  read.error = check_events(recording);
  if (read.error.empty()) read.recording = std::move(recording);
  return read;
}

std::string too_big(std::size_t size) {
  return "too big for a recording (" + std::to_string(size) + " bytes; at most " +
         std::to_string(kMaxRecordingBytes) + ")";
}

}  // namespace

struct RecordingWriter::Stream {
  z_stream z{};
  bool open = false;
};

RecordingWriter::RecordingWriter(const std::filesystem::path& file, const Header& header)
    : stream_(std::make_unique<Stream>()), path_(file) {
  file_ = std::fopen(file.c_str(), "wb");
  if (!file_) {
    fail(std::string("cannot write it: ") + std::strerror(errno));
    return;
  }
  const std::string head = encode_header(header);
  if (std::fwrite(head.data(), 1, head.size(), file_) != head.size()) {
    fail("cannot write it");
    return;
  }
  // The header is on disk at once: a file cut off by a crash in the first second is still
  // known for a recording.
  if (std::fflush(file_) != 0) {
    fail("cannot write it");
    return;
  }
  if (deflateInit(&stream_->z, Z_DEFAULT_COMPRESSION) != Z_OK) {
    fail("no compressor");
    return;
  }
  stream_->open = true;
}

RecordingWriter::~RecordingWriter() {
  if (stream_->open) deflateEnd(&stream_->z);
  if (file_) std::fclose(file_);
}

void RecordingWriter::fail(const std::string& what) {
  if (error_.empty()) error_ = what;
}

void RecordingWriter::write_through(std::string_view events) {
  deflate_some(events, Flush::kSync);
  if (error_.empty() && file_ && std::fflush(file_) != 0) fail("cannot write it");
}

void RecordingWriter::deflate_some(std::string_view events, Flush flush) {
  if (!error_.empty() || !stream_->open) return;
  const bool last = flush == Flush::kFinish;
  const int mode = last ? Z_FINISH : flush == Flush::kSync ? Z_SYNC_FLUSH : Z_NO_FLUSH;
  z_stream& z = stream_->z;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(events.data()));
  z.avail_in = static_cast<uInt>(events.size());
  unsigned char out[kChunk];
  int result = Z_OK;
  do {
    z.next_out = out;
    z.avail_out = sizeof out;
    result = deflate(&z, mode);
    if (result == Z_STREAM_ERROR) return fail("the compressor failed");
    const std::size_t produced = sizeof out - z.avail_out;
    if (std::fwrite(out, 1, produced, file_) != produced) return fail("cannot write it");
  } while (z.avail_out == 0 || (last && result != Z_STREAM_END));
}

bool RecordingWriter::close() {
  deflate_some({}, Flush::kFinish);
  if (stream_->open) {
    deflateEnd(&stream_->z);
    stream_->open = false;
  }
  if (file_) {
    if (std::fclose(file_) != 0) fail("cannot write it");
    file_ = nullptr;
  }
  return error_.empty();
}

std::string cut_off_note(const Recording& recording) {
  return "cut off: the file stops short at machine time " +
         std::to_string(recording.end_us / 1000) + " ms, and replays up to there";
}

RecordedEvents::RecordedEvents(const Recording& recording)
    : stream_(std::make_unique<PackedStream>(recording.packed)),
      reader_(*stream_, recording.header.call_clock_us) {}

RecordedEvents::~RecordedEvents() = default;

std::optional<Decoded> RecordedEvents::next() {
  auto event = reader_.next();
  stream_->release(reader_.offset());
  return event;
}

RecordingRead decode_recording(std::string_view bytes) {
  if (bytes.size() > kMaxRecordingBytes) return {std::nullopt, too_big(bytes.size())};
  HeaderRead head = decode_header(bytes);
  if (!head.header) return {std::nullopt, head.error};
  return check(std::move(*head.header), std::string(bytes.substr(head.length)));
}

RecordingRead read_recording(const std::filesystem::path& file) {
  auto bytes = read_whole(file, kMaxRecordingBytes);
  if (!bytes) return {std::nullopt, "cannot be read"};
  std::error_code ec;
  if (bytes->size() > kMaxRecordingBytes) {
    const auto size = std::filesystem::file_size(file, ec);
    return {std::nullopt, too_big(ec ? bytes->size() : static_cast<std::size_t>(size))};
  }
  HeaderRead head = decode_header(*bytes);
  if (!head.header) return {std::nullopt, head.error};
  // The stream keeps the file's own bytes: no second copy of them.
  bytes->erase(0, head.length);
  return check(std::move(*head.header), std::move(*bytes));
}

}  // namespace quellix::replay
