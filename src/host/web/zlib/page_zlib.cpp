// The zlib calls the recording library makes, for the page, where there is no zlib built for
// WebAssembly. The streams are zlib's own format (RFC 1950 around RFC 1951), but of stored
// blocks only: the compressor stores, and the inflater reads stored blocks and refuses any
// other kind. The page packs what it keeps and unpacks what it is given with the browser's own
// deflate (page/replay_files.js), so a recording at rest is as small as the desktop's, and a
// desktop's recording plays in the page. Every stored stream is a valid zlib stream: the
// headless program and the desktop read one as they read any other.
#include "page_zlib.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <string>

// zlib's state is the library's own type, opaque to its callers; here it is this.
struct internal_state {
  bool inflating = false;
  std::uint32_t adler = 1;
  // The compressor: what it has made and not yet given out, and the input of the block that is
  // being gathered.
  std::string made;
  std::size_t made_at = 0;
  std::string block;
  bool header_made = false;
  bool finished = false;
  // The inflater: where in the stream it stands, and the bytes of a field read so far.
  enum class Stage { kHeader, kBlock, kLength, kStored, kTrailer, kDone } stage = Stage::kHeader;
  std::array<unsigned char, 4> field{};
  std::size_t field_have = 0;
  std::uint32_t left = 0;  // bytes of the stored block still to copy
  bool last_block = false;
};

namespace {

// The longest stored block there is.
constexpr std::size_t kStoredMax = 65535;
constexpr std::uint32_t kAdlerBase = 65521;
// The zlib header of a deflate stream with a 32 KiB window and no preset dictionary.
constexpr unsigned char kHeader[2] = {0x78, 0x01};

std::uint32_t adler_of(std::uint32_t adler, const unsigned char* bytes, std::size_t length) {
  std::uint32_t a = adler & 0xffff;
  std::uint32_t b = adler >> 16;
  while (length > 0) {
    // The sums stay within 32 bits for this many bytes between reductions.
    const std::size_t run = std::min<std::size_t>(length, 5552);
    for (std::size_t i = 0; i < run; ++i) {
      a += bytes[i];
      b += a;
    }
    a %= kAdlerBase;
    b %= kAdlerBase;
    bytes += run;
    length -= run;
  }
  return (b << 16) | a;
}

constexpr std::array<std::uint32_t, 256> make_crc_table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = make_crc_table();

void put_u16(std::string& out, std::size_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}

// One stored block of what has gathered.
void make_block(internal_state& s, bool last) {
  s.made += static_cast<char>(last ? 1 : 0);
  put_u16(s.made, s.block.size());
  put_u16(s.made, ~s.block.size() & 0xffff);
  s.made += s.block;
  s.block.clear();
}

// Gives out what is made, as far as the caller has room.
void give_out(z_streamp strm, internal_state& s) {
  const std::size_t n = std::min<std::size_t>(s.made.size() - s.made_at, strm->avail_out);
  std::copy_n(s.made.data() + s.made_at, n, strm->next_out);
  strm->next_out += n;
  strm->avail_out -= static_cast<uInt>(n);
  strm->total_out += static_cast<uLong>(n);
  s.made_at += n;
  if (s.made_at == s.made.size()) {
    s.made.clear();
    s.made_at = 0;
  }
}

internal_state* start(z_streamp strm, bool inflating) {
  if (!strm) return nullptr;
  auto* s = new (std::nothrow) internal_state;
  if (!s) return nullptr;
  s->inflating = inflating;
  strm->state = s;
  strm->msg = nullptr;
  strm->total_in = 0;
  strm->total_out = 0;
  strm->adler = 1;
  return s;
}

int fail(z_streamp strm, internal_state& s, const char* why) {
  // zlib's messages are fixed text, whatever the header calls their type.
  strm->msg = const_cast<char*>(why);
  s.stage = internal_state::Stage::kDone;
  s.finished = true;
  return Z_DATA_ERROR;
}

// Takes up to `want` bytes of input into the field being read; true once it is whole.
bool take_field(z_streamp strm, internal_state& s, std::size_t want) {
  while (s.field_have < want && strm->avail_in > 0) {
    s.field[s.field_have++] = *strm->next_in++;
    --strm->avail_in;
    ++strm->total_in;
  }
  if (s.field_have < want) return false;
  s.field_have = 0;
  return true;
}

}  // namespace

extern "C" {

int QUELLIX_PAGE_Z(deflateInit2_)(z_streamp strm, int level, int method, int window_bits,
                                  int mem_level, int strategy, const char* version, int size) {
  static_cast<void>(level);
  static_cast<void>(mem_level);
  static_cast<void>(strategy);
  static_cast<void>(version);
  // Only the zlib wrapping is made here: no raw deflate, no gzip.
  if (method != Z_DEFLATED || window_bits < 8 || window_bits > 15 ||
      size != static_cast<int>(sizeof(z_stream)))
    return Z_STREAM_ERROR;
  return start(strm, false) ? Z_OK : Z_MEM_ERROR;
}

int QUELLIX_PAGE_Z(deflateInit_)(z_streamp strm, int level, const char* version, int size) {
  return QUELLIX_PAGE_Z(deflateInit2_)(strm, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                       version, size);
}

int QUELLIX_PAGE_Z(deflate)(z_streamp strm, int flush) {
  if (!strm || !strm->state || strm->state->inflating) return Z_STREAM_ERROR;
  internal_state& s = *strm->state;
  if (s.finished && s.made.empty()) return flush == Z_FINISH ? Z_STREAM_END : Z_STREAM_ERROR;
  const uLong out_before = strm->total_out;
  const uInt in_before = strm->avail_in;
  if (!s.header_made) {
    s.made.append(reinterpret_cast<const char*>(kHeader), sizeof kHeader);
    s.header_made = true;
  }
  if (!s.finished) {
    while (strm->avail_in > 0) {
      const std::size_t n = std::min<std::size_t>(strm->avail_in, kStoredMax - s.block.size());
      s.adler = adler_of(s.adler, strm->next_in, n);
      s.block.append(reinterpret_cast<const char*>(strm->next_in), n);
      strm->next_in += n;
      strm->avail_in -= static_cast<uInt>(n);
      strm->total_in += static_cast<uLong>(n);
      if (s.block.size() == kStoredMax) make_block(s, false);
    }
    strm->adler = s.adler;
    if (flush == Z_FINISH) {
      make_block(s, true);
      for (int shift = 24; shift >= 0; shift -= 8)
        s.made += static_cast<char>((s.adler >> shift) & 0xff);
      s.finished = true;
    } else if (flush != Z_NO_FLUSH && !s.block.empty()) {
      // A flush ends the block here, so that everything so far can be read back; the stored
      // block is byte-aligned already, as a sync flush's marker would make it.
      make_block(s, false);
    }
  }
  give_out(strm, s);
  if (s.finished && s.made.empty()) return Z_STREAM_END;
  if (strm->total_out == out_before && strm->avail_in == in_before && in_before == 0 &&
      flush == Z_NO_FLUSH)
    return Z_BUF_ERROR;
  return Z_OK;
}

int QUELLIX_PAGE_Z(deflateEnd)(z_streamp strm) {
  if (!strm || !strm->state) return Z_STREAM_ERROR;
  delete strm->state;
  strm->state = nullptr;
  return Z_OK;
}

int QUELLIX_PAGE_Z(inflateInit2_)(z_streamp strm, int window_bits, const char* version, int size) {
  static_cast<void>(version);
  if (window_bits < 8 || window_bits > 15 || size != static_cast<int>(sizeof(z_stream)))
    return Z_STREAM_ERROR;
  return start(strm, true) ? Z_OK : Z_MEM_ERROR;
}

int QUELLIX_PAGE_Z(inflateInit_)(z_streamp strm, const char* version, int size) {
  return QUELLIX_PAGE_Z(inflateInit2_)(strm, MAX_WBITS, version, size);
}

int QUELLIX_PAGE_Z(inflate)(z_streamp strm, int flush) {
  static_cast<void>(flush);
  if (!strm || !strm->state || !strm->state->inflating) return Z_STREAM_ERROR;
  internal_state& s = *strm->state;
  using Stage = internal_state::Stage;
  const uLong in_before = strm->total_in;
  const uLong out_before = strm->total_out;
  for (;;) {
    switch (s.stage) {
      case Stage::kHeader:
        if (!take_field(strm, s, 2)) goto out_of_input;
        if ((s.field[0] & 0x0f) != Z_DEFLATED || (s.field[0] >> 4) > 7 ||
            ((s.field[0] << 8) | s.field[1]) % 31 != 0)
          return fail(strm, s, "incorrect header check");
        if (s.field[1] & 0x20) return fail(strm, s, "need dictionary");
        s.stage = Stage::kBlock;
        break;
      case Stage::kBlock:
        if (!take_field(strm, s, 1)) goto out_of_input;
        // Stored blocks start on a byte: the rest of this byte is padding.
        if (((s.field[0] >> 1) & 3) != 0)
          return fail(strm, s, "compressed block: the page unpacks these before it reads");
        s.last_block = (s.field[0] & 1) != 0;
        s.stage = Stage::kLength;
        break;
      case Stage::kLength: {
        if (!take_field(strm, s, 4)) goto out_of_input;
        const std::uint32_t length = s.field[0] | (std::uint32_t{s.field[1]} << 8);
        const std::uint32_t check = s.field[2] | (std::uint32_t{s.field[3]} << 8);
        if ((length ^ 0xffff) != check) return fail(strm, s, "invalid stored block lengths");
        s.left = length;
        s.stage = Stage::kStored;
        break;
      }
      case Stage::kStored: {
        const std::size_t n = std::min<std::size_t>({s.left, strm->avail_in, strm->avail_out});
        std::copy_n(strm->next_in, n, strm->next_out);
        s.adler = adler_of(s.adler, strm->next_out, n);
        strm->adler = s.adler;
        strm->next_in += n;
        strm->avail_in -= static_cast<uInt>(n);
        strm->total_in += static_cast<uLong>(n);
        strm->next_out += n;
        strm->avail_out -= static_cast<uInt>(n);
        strm->total_out += static_cast<uLong>(n);
        s.left -= static_cast<std::uint32_t>(n);
        if (s.left > 0) {
          if (strm->avail_out == 0) return Z_OK;
          goto out_of_input;
        }
        s.stage = s.last_block ? Stage::kTrailer : Stage::kBlock;
        break;
      }
      case Stage::kTrailer: {
        if (!take_field(strm, s, 4)) goto out_of_input;
        const std::uint32_t expected = (std::uint32_t{s.field[0]} << 24) |
                                       (std::uint32_t{s.field[1]} << 16) |
                                       (std::uint32_t{s.field[2]} << 8) | s.field[3];
        if (expected != s.adler) return fail(strm, s, "incorrect data check");
        s.stage = Stage::kDone;
        return Z_STREAM_END;
      }
      case Stage::kDone:
        return s.finished ? Z_DATA_ERROR : Z_STREAM_END;
    }
  }
out_of_input:
  // As zlib says it: no progress at all is a buffer error, some progress is fine.
  return strm->total_in == in_before && strm->total_out == out_before ? Z_BUF_ERROR : Z_OK;
}

int QUELLIX_PAGE_Z(inflateEnd)(z_streamp strm) {
  if (!strm || !strm->state) return Z_STREAM_ERROR;
  delete strm->state;
  strm->state = nullptr;
  return Z_OK;
}

uLong QUELLIX_PAGE_Z(adler32)(uLong adler, const Bytef* buf, uInt len) {
  if (!buf) return 1;
  return adler_of(static_cast<std::uint32_t>(adler), buf, len);
}

uLong QUELLIX_PAGE_Z(crc32)(uLong crc, const Bytef* buf, uInt len) {
  if (!buf) return 0;
  std::uint32_t c = static_cast<std::uint32_t>(crc) ^ 0xffffffffu;
  for (uInt i = 0; i < len; ++i) c = kCrcTable[(c ^ buf[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

}  // extern "C"
