/*
 * Captures the state a run begins from, turns it into the leading bytes of a recording and reads
 * it back. The pictures are kept only as size and CRC-32, to be compared with those in a folder
 * later, while the score file travels whole inside the header. encode_header and decode_header
 * must walk the same fields in the same order, as nothing in the bytes names a field. A checksum
 * over all that precedes it closes the header, and decoding reports failure through the error
 * text, leaving the header empty.
 */
#include "header.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "recording_file.h"

namespace quellix::replay {

namespace {

// Lowest byte first, whatever the machine's own order: 1000 (0x03E8) is stored as E8 03.
void put16(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
// The caller must have checked that n bytes exist from at on; nothing is checked here.
std::uint32_t get(std::string_view bytes, std::size_t at, int n) {
  std::uint32_t v = 0;
  // From the highest byte down, so E8 03 gives 3, then 3 * 256 + 232 = 1000. Without the cast a
  // signed char E8 would extend its sign over the bits above it.
  for (int i = n - 1; i >= 0; --i)
    v = (v << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

std::uint32_t crc_of(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

void put_mark(std::string& out, const FileMark& mark) {
  out.push_back(mark.present ? 1 : 0);
  put32(out, mark.size);
  put32(out, mark.crc);
}

constexpr std::size_t kMarkBytes = 9;
// Everything up to the score bytes; those and the closing CRC-32 are not counted, as the length of
// the former varies.
constexpr std::size_t kFixedBytes = sizeof kMagic + 2 + 4 + 4 + 3 * kMarkBytes;
constexpr std::uint32_t kMaxCallClockUs = 1000000;

FileMark get_mark(std::string_view bytes, std::size_t at) {
  return {bytes[at] != 0, get(bytes, at + 1, 4), get(bytes, at + 5, 4)};
}

// A file that can't be read gets the same mark as one that isn't there.
FileMark mark_file(const std::filesystem::path& file) {
  const auto bytes = read_whole(file);
  return bytes ? mark_of(*bytes) : FileMark{};
}

std::string describe(const FileMark& mark) {
  if (!mark.present) return "none";
  // Eight hex digits and the terminating zero.
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", mark.crc);
  return std::to_string(mark.size) + " bytes, CRC-32 " + crc;
}

}  // namespace

FileMark mark_of(std::string_view bytes) {
  return {true, static_cast<std::uint32_t>(bytes.size()), crc_of(bytes)};
}

std::optional<std::string> read_whole(const std::filesystem::path& file, std::size_t max) {
  // Read by hand: a stream reading a folder throws rather than fail, and only a plain file is a
  // file here (a folder named like a picture is a picture that is not there).
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    bytes.emplace();
    // Room for the whole at once (and the byte that shows a file grown meanwhile), rather than
    // twice it in copies as it grows.
    bytes->reserve(std::min(static_cast<std::size_t>(st.st_size), max) + 1);
    char chunk[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      // A failed read discards what was gathered, so part of a file never passes for the whole;
      // the next line then leaves the loop and the descriptor is still closed.
      if (n < 0) bytes.reset();
      if (n <= 0) break;
      bytes->append(chunk, static_cast<std::size_t>(n));
      if (bytes->size() > max) break;
    }
  }
  ::close(fd);
  return bytes;
}

Header describe_start(const std::filesystem::path& folder, const common::TimeOfDay& start,
                      std::uint32_t call_clock_us) {
  Header header;
  header.start = start;
  header.call_clock_us = call_clock_us;
  header.sprites = mark_file(folder / common::kSpriteFile);
  header.background = mark_file(folder / common::kBackgroundFile);
  header.scores = read_whole(folder / common::kScoreFile);
  return header;
}

std::string encode_header(const Header& header) {
  std::string out(kMagic, sizeof kMagic);
  put16(out, kVersion);
  for (int v :
       {header.start.hour, header.start.minute, header.start.second, header.start.hundredth})
    out.push_back(static_cast<char>(v));
  put32(out, header.call_clock_us);
  put_mark(out, header.sprites);
  put_mark(out, header.background);
  // The size in this mark tells the decoder how many score bytes follow. An empty score file is
  // still present, with size 0, and so stays distinct from a missing one.
  put_mark(out, header.scores ? mark_of(*header.scores) : FileMark{});
  if (header.scores) out += *header.scores;
  put32(out, crc_of(out));
  return out;
}

HeaderRead decode_header(std::string_view bytes) {
  HeaderRead read;
  if (bytes.size() < sizeof kMagic || bytes.substr(0, sizeof kMagic) != kMagicText) {
    // A file cut inside the magic counts as truncated, but an empty one does not, though it too is
    // a prefix.
    read.error = bytes.size() < sizeof kMagic && kMagicText.starts_with(bytes) && !bytes.empty()
                     ? "truncated: it ends inside its header"
                     : "not a Quellix recording";
    return read;
  }
  if (bytes.size() < sizeof kMagic + 2) {
    read.error = "truncated: it ends inside its header";
    return read;
  }
  const std::uint32_t version = get(bytes, sizeof kMagic, 2);
  // Tested before the remaining length, since another version's layout can't be judged by this
  // one's sizes.
  if (version != kVersion) {
    read.error = "recording format version " + std::to_string(version) +
                 ", this program reads version " + std::to_string(kVersion);
    return read;
  }
  if (bytes.size() < kFixedBytes) {
    read.error = "truncated: it ends inside its header";
    return read;
  }
  Header header;
  std::size_t at = sizeof kMagic + 2;
  header.start = {static_cast<std::uint8_t>(bytes[at]), static_cast<std::uint8_t>(bytes[at + 1]),
                  static_cast<std::uint8_t>(bytes[at + 2]),
                  static_cast<std::uint8_t>(bytes[at + 3])};
  at += 4;
  header.call_clock_us = get(bytes, at, 4);
  at += 4;
  header.sprites = get_mark(bytes, at);
  header.background = get_mark(bytes, at + kMarkBytes);
  const FileMark scores = get_mark(bytes, at + 2 * kMarkBytes);
  at += 3 * kMarkBytes;
  // Held in 64 bits so that a claimed size near 4 GiB can't wrap the sum in the length test below.
  const std::uint64_t score_bytes = scores.present ? scores.size : 0;
  if (bytes.size() < at + score_bytes + 4) {
    read.error = "truncated: it ends inside its header";
    return read;
  }
  if (scores.present) header.scores = std::string(bytes.substr(at, scores.size));
  at += score_bytes;
  // The sum covers the magic and version too, and is compared before any field is judged, so
  // altered bytes are reported as damage rather than as odd values.
  if (get(bytes, at, 4) != crc_of(bytes.substr(0, at))) {
    read.error = "damaged: its header does not match its checksum";
    return read;
  }
  const common::TimeOfDay& s = header.start;
  // A matching checksum doesn't prove sensible values. A zero call clock must not get through:
  // EventReader divides by it. An absent score file must have an all-zero mark, as encode_header
  // writes it.
  if (s.hour > 23 || s.minute > 59 || s.second > 59 || s.hundredth > 99 ||
      header.call_clock_us == 0 || header.call_clock_us > kMaxCallClockUs ||
      (header.scores && mark_of(*header.scores) != scores) ||
      (!scores.present && (scores.size != 0 || scores.crc != 0))) {
    read.error = "damaged: its header holds impossible values";
    return read;
  }
  read.header = std::move(header);
  // Past the four checksum bytes: with 100 score bytes, kFixedBytes + 104.
  read.length = at + 4;
  return read;
}

// Stops at the first picture that differs. One missing both then and now counts as equal. Scores
// aren't compared, since the header carries their contents.
std::string check_pictures(const Header& header, const std::filesystem::path& folder) {
  for (const auto& [name, recorded] : {std::pair{common::kSpriteFile, header.sprites},
                                       std::pair{common::kBackgroundFile, header.background}}) {
    const FileMark here = mark_file(folder / name);
    if (here != recorded) {
      return std::string("recorded with another ") + name + " (" + describe(recorded) +
             ") than the one here (" + describe(here) + ")";
    }
  }
  return {};
}

}  // namespace quellix::replay
