// The page's own zlib calls against the real zlib: what the page stores, zlib reads back; what
// zlib stores, the page reads back; whatever the sizes of the pieces it is handed; and a stream
// it cannot read (compressed, damaged, cut short) is refused, never taken for another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_zlib.h"

namespace {

std::string sample(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t x = 12345;
  for (auto& c : bytes) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

Bytef* in_bytes(const std::string& s) {
  return reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
}

// The page's compressor, fed `in_piece` bytes at a time with `out_piece` bytes of room, a sync
// flush after every piece when asked.
std::string page_deflate(const std::string& data, std::size_t in_piece, std::size_t out_piece,
                         bool flush_each) {
  z_stream z{};
  EXPECT_EQ(quellix_page_deflateInit_(&z, Z_DEFAULT_COMPRESSION, ZLIB_VERSION, sizeof z), Z_OK);
  std::string out;
  std::vector<Bytef> room(out_piece);
  std::size_t at = 0;
  for (bool last = false; !last;) {
    const std::size_t n = std::min(in_piece, data.size() - at);
    last = at + n == data.size();
    z.next_in = in_bytes(data) + at;
    z.avail_in = static_cast<uInt>(n);
    at += n;
    const int flush = last ? Z_FINISH : flush_each ? Z_SYNC_FLUSH : Z_NO_FLUSH;
    int result = Z_OK;
    do {
      z.next_out = room.data();
      z.avail_out = static_cast<uInt>(room.size());
      result = quellix_page_deflate(&z, flush);
      EXPECT_NE(result, Z_STREAM_ERROR);
      out.append(reinterpret_cast<char*>(room.data()), room.size() - z.avail_out);
    } while (z.avail_out == 0 || (last && result != Z_STREAM_END));
    EXPECT_EQ(z.avail_in, 0u);
  }
  quellix_page_deflateEnd(&z);
  return out;
}

struct Inflated {
  int result = Z_OK;
  std::string bytes;
  std::size_t left = 0;  // input not used after the stream's end
};

// The page's inflater, handed `in_piece` bytes at a time with `out_piece` bytes of room.
Inflated page_inflate(const std::string& packed, std::size_t in_piece, std::size_t out_piece) {
  z_stream z{};
  EXPECT_EQ(quellix_page_inflateInit_(&z, ZLIB_VERSION, sizeof z), Z_OK);
  Inflated got;
  std::vector<Bytef> room(out_piece);
  std::size_t at = 0;
  while (got.result == Z_OK || got.result == Z_BUF_ERROR) {
    if (z.avail_in == 0) {
      if (at == packed.size()) break;
      const std::size_t n = std::min(in_piece, packed.size() - at);
      z.next_in = in_bytes(packed) + at;
      z.avail_in = static_cast<uInt>(n);
      at += n;
    }
    z.next_out = room.data();
    z.avail_out = static_cast<uInt>(room.size());
    got.result = quellix_page_inflate(&z, Z_NO_FLUSH);
    got.bytes.append(reinterpret_cast<char*>(room.data()), room.size() - z.avail_out);
  }
  got.left = z.avail_in + (packed.size() - at);
  quellix_page_inflateEnd(&z);
  return got;
}

std::string zlib_compress(const std::string& data, int level) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, in_bytes(data),
                      static_cast<uLong>(data.size()), level),
            Z_OK);
  out.resize(size);
  return out;
}

std::string zlib_uncompress(const std::string& packed, std::size_t size) {
  std::string out(size + 1, '\0');
  uLongf got = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &got, in_bytes(packed),
                       static_cast<uLong>(packed.size())),
            Z_OK);
  out.resize(got);
  return out;
}

struct Shape {
  std::size_t size;
  std::size_t in_piece;
  std::size_t out_piece;
  bool flush_each;
};

// Empty, small, a stored block's limit and past it, long; fed whole, a byte at a time, in odd
// pieces, with and without a flush after each.
const Shape kShapes[] = {
    {0, 1, 64, false},           {1, 1, 1, false},           {300, 7, 5, true},
    {65535, 65535, 4096, false}, {65536, 1000, 70000, true}, {200001, 65536, 333, false},
    {200001, 99999, 1, false},   {5000, 1, 3, true},
};

TEST(PageZlib, WhatThePageStoresZlibReadsBackAndSoDoesThePage) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.size);
    const std::string data = sample(shape.size);
    const std::string packed =
        page_deflate(data, shape.in_piece, shape.out_piece, shape.flush_each);
    EXPECT_EQ(zlib_uncompress(packed, data.size()), data);
    const Inflated back = page_inflate(packed, shape.in_piece, shape.out_piece);
    EXPECT_EQ(back.result, Z_STREAM_END);
    EXPECT_EQ(back.bytes, data);
    EXPECT_EQ(back.left, 0u);
  }
}

TEST(PageZlib, ReadsWhatZlibStores) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.size);
    const std::string data = sample(shape.size);
    const Inflated back =
        page_inflate(zlib_compress(data, Z_NO_COMPRESSION), shape.in_piece, shape.out_piece);
    EXPECT_EQ(back.result, Z_STREAM_END);
    EXPECT_EQ(back.bytes, data);
  }
}

TEST(PageZlib, RefusesWhatItCannotReadAndSaysWhatIsLeftOver) {
  const std::string data(10000, 'q');
  const std::string stored = zlib_compress(data, Z_NO_COMPRESSION);
  auto changed = [&](std::size_t at) {
    std::string s = stored;
    s[at] = static_cast<char>(s[at] ^ 0x40);
    return s;
  };
  struct Case {
    const char* what;
    std::string packed;
  };
  const Case refused[] = {
      {"compressed blocks", zlib_compress(data, Z_BEST_COMPRESSION)},
      {"a damaged header", changed(0)},
      {"a damaged block length", changed(4)},
      {"a damaged byte of the data", changed(100)},
      {"a damaged check", changed(stored.size() - 1)},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(page_inflate(c.packed, 1000, 1000).result, Z_DATA_ERROR);
  }
  // Cut short: never the stream's end, and no error either: more may come.
  const Inflated cut = page_inflate(stored.substr(0, stored.size() - 3), 1000, 1000);
  EXPECT_NE(cut.result, Z_STREAM_END);
  EXPECT_NE(cut.result, Z_DATA_ERROR);
  // Bytes after the stream's end are left to the caller.
  const Inflated after = page_inflate(stored + "xyz", 1 << 20, 1 << 20);
  EXPECT_EQ(after.result, Z_STREAM_END);
  EXPECT_EQ(after.left, 3u);
}

TEST(PageZlib, ChecksumsAreZlibs) {
  const std::string data = sample(100000);
  for (std::size_t split :
       {std::size_t{0}, std::size_t{1}, std::size_t{5551}, std::size_t{77777}}) {
    SCOPED_TRACE(split);
    const auto first = static_cast<uInt>(split);
    const auto rest = static_cast<uInt>(data.size() - split);
    const uLong crc =
        crc32(crc32(crc32(0, nullptr, 0), in_bytes(data), first), in_bytes(data) + split, rest);
    const uLong page_crc = quellix_page_crc32(
        quellix_page_crc32(quellix_page_crc32(0, nullptr, 0), in_bytes(data), first),
        in_bytes(data) + split, rest);
    EXPECT_EQ(page_crc, crc);
    const uLong adler = adler32(adler32(adler32(0, nullptr, 0), in_bytes(data), first),
                                in_bytes(data) + split, rest);
    const uLong page_adler = quellix_page_adler32(
        quellix_page_adler32(quellix_page_adler32(0, nullptr, 0), in_bytes(data), first),
        in_bytes(data) + split, rest);
    EXPECT_EQ(page_adler, adler);
  }
}

}  // namespace
