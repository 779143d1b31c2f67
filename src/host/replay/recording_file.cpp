#include "recording_file.h"

#include <zlib.h>

#include <cstring>

#include "event_stream.h"

namespace quellix::replay {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
// More than any game could record in a day; a file that unpacks to more is not a recording.
constexpr std::size_t kMaxEventBytes = std::size_t{1} << 30;

// The stream must be whole: every event well formed, and it ends with the run's end.
std::string check_events(std::string_view events, std::uint32_t call_clock_us,
                         std::uint64_t& end_us) {
  EventReader reader(events, call_clock_us);
  for (;;) {
    if (reader.at_end()) return "truncated: its recorded input stops before the run's end";
    const std::size_t at = reader.offset();
    const auto event = reader.next();
    if (!event) {
      return "damaged: its recorded input is malformed at byte " + std::to_string(at) +
             " of the stream";
    }
    if (event->event == Event::kEnd || event->event == Event::kFinish) {
      if (!reader.at_end()) return "damaged: its recorded input goes on after the run's end";
      end_us = event->event == Event::kEnd ? event->clock : reader.clock();
      return {};
    }
  }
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

void RecordingWriter::deflate_some(std::string_view events, bool last) {
  if (!error_.empty() || !stream_->open) return;
  z_stream& z = stream_->z;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(events.data()));
  z.avail_in = static_cast<uInt>(events.size());
  unsigned char out[kChunk];
  int result = Z_OK;
  do {
    z.next_out = out;
    z.avail_out = sizeof out;
    result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
    if (result == Z_STREAM_ERROR) return fail("the compressor failed");
    const std::size_t produced = sizeof out - z.avail_out;
    if (std::fwrite(out, 1, produced, file_) != produced) return fail("cannot write it");
  } while (z.avail_out == 0 || (last && result != Z_STREAM_END));
}

bool RecordingWriter::close() {
  deflate_some({}, true);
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

RecordingRead decode_recording(std::string_view bytes) {
  RecordingRead read;
  HeaderRead head = decode_header(bytes);
  if (!head.header) {
    read.error = head.error;
    return read;
  }
  const std::string_view packed = bytes.substr(head.length);
  if (packed.empty()) {
    read.error = "truncated: its recorded input is missing";
    return read;
  }
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    read.error = "no decompressor";
    return read;
  }
  std::string events;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  int result = Z_OK;
  unsigned char out[kChunk];
  while (result == Z_OK) {
    z.next_out = out;
    z.avail_out = sizeof out;
    result = inflate(&z, Z_NO_FLUSH);
    events.append(reinterpret_cast<char*>(out), sizeof out - z.avail_out);
    if (events.size() > kMaxEventBytes) result = Z_MEM_ERROR;
    // Input used up without the stream's end: the file stops short.
    if (result == Z_BUF_ERROR || (result == Z_OK && z.avail_in == 0 && z.avail_out != 0)) {
      result = Z_BUF_ERROR;
    }
  }
  const std::size_t left = z.avail_in;
  inflateEnd(&z);
  if (result == Z_BUF_ERROR) {
    read.error = "truncated: its recorded input stops short";
    return read;
  }
  if (result != Z_STREAM_END) {
    read.error = result == Z_MEM_ERROR ? "damaged: its recorded input unpacks to far too much"
                                       : "damaged: its recorded input does not unpack";
    return read;
  }
  if (left != 0) {
    read.error = "damaged: " + std::to_string(left) + " stray bytes after its recorded input";
    return read;
  }
  Recording recording{std::move(*head.header), std::move(events), 0};
  read.error = check_events(recording.events, recording.header.call_clock_us, recording.end_us);
  if (read.error.empty()) read.recording = std::move(recording);
  return read;
}

RecordingRead read_recording(const std::filesystem::path& file) {
  const auto bytes = read_whole(file);
  if (!bytes) return {std::nullopt, "cannot be read"};
  return decode_recording(*bytes);
}

}  // namespace quellix::replay
