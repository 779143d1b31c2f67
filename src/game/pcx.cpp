#include "pcx.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "dos.h"

namespace quellix {

unsigned char* kuva[kBuffers];
std::uint16_t w[kBuffers];
std::uint16_t h[kBuffers];
unsigned char* pixel = pc::vga_ram;
unsigned char paletti[768];

namespace {

// Offsets are 16-bit: a column past 319 is the next row, and everything wraps at 65,536.
inline std::uint16_t offset(int x, int y) { return static_cast<std::uint16_t>(y * 320 + x); }

[[noreturn]] void fail_picture(const char* message_head, const char* name) {
  textmode(3);
  write_stderr(std::string(message_head) + name + "'.\n");
  exit(1);
}

}  // namespace

unsigned char* target(int luku) { return luku == kScreen ? pixel : kuva[luku]; }

void screen_to(int luku) { std::memcpy(kuva[luku], pixel, 64000); }

void setpalette(std::uint8_t vari, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  outportb(0x3C8, vari);
  outportb(0x3C9, red);
  outportb(0x3C9, green);
  outportb(0x3C9, blue);
}

void usepalette(const char* tiedosto) {
  std::FILE* file = fopen(tiedosto, "rb");
  if (!file) fail_picture("Couldn't open palette-file '", tiedosto);
  // A file shorter than its palette is read from its start, and what is missing counts as 0.
  if (std::fseek(file, -768, SEEK_END) != 0) std::rewind(file);
  unsigned char raw[768];
  const std::size_t got = std::fread(raw, 1, sizeof raw, file);
  std::fill(raw + got, raw + sizeof raw, static_cast<unsigned char>(0));
  std::fclose(file);
  for (int k = 0; k < 768; ++k) paletti[k] = raw[k] / 4;
  outportb(0x3C8, 0);
  for (unsigned char component : paletti) outportb(0x3C9, component);
}

void muistiin(const char* pcxkuva, int luku) {
  std::FILE* file = fopen(pcxkuva, "rb");
  if (!file) fail_picture("Couldn't open picture-file '", pcxkuva);
  // Every read past the end of the file counts as 255.
  auto next = [file]() -> unsigned char {
    const int c = std::fgetc(file);
    return c == EOF ? 255 : static_cast<unsigned char>(c);
  };
  // deliberate: the size is xmax + 1 by ymax + 1; the header's xmin and ymin are not read.
  std::fseek(file, 8, SEEK_SET);
  unsigned lo = next(), hi = next();
  w[luku] = static_cast<std::uint16_t>(lo + 256 * hi + 1);
  lo = next();
  hi = next();
  h[luku] = static_cast<std::uint16_t>(lo + 256 * hi + 1);

  // The product is 16-bit, as it always was: no picture has more than 65,535 pixels, and the
  // buffer (kBufferBytes) holds every one of them. It is formed unsigned, since two 16-bit sizes
  // multiplied as int can overflow.
  const auto pixels = static_cast<std::uint16_t>(static_cast<unsigned>(w[luku]) * h[luku]);
  kuva[luku] = new (std::nothrow) unsigned char[kBufferBytes]();
  if (!kuva[luku]) {
    std::fclose(file);
    fail_picture("Not enough memory for picture-file '", pcxkuva);
  }

  std::fseek(file, 128, SEEK_SET);
  unsigned char* out = kuva[luku];
  std::uint32_t p = 0;
  while (p < pixels) {
    const unsigned char tavu = next();
    // deliberate: 192 itself is a pixel, not an empty run.
    if (tavu > 192) {
      const unsigned char tavu2 = next();
      // A run that reaches past the picture belongs to a damaged file: its excess is dropped.
      for (int n = tavu - 192; n > 0 && p < pixels; --n) out[p++] = tavu2;
    } else {
      out[p++] = tavu;
    }
  }
  std::fclose(file);
}

namespace {

// Eight bytes at a time, as the compiler's vectors: element k is the k-th byte in memory, and
// a comparison gives 0xFF in every byte where it holds.
using Bytes = unsigned char __attribute__((vector_size(8)));
using Mask = signed char __attribute__((vector_size(8)));

// Eight bytes of `from` laid over eight of `to`, except the see-through ones (255) and those
// that `keep` marks with 0xFF.
Bytes laid_over(const unsigned char* from, const unsigned char* to, Bytes keep) {
  Bytes v;
  Bytes d;
  std::memcpy(&v, from, sizeof v);
  std::memcpy(&d, to, sizeof d);
  Bytes see_through;
  const Mask is_255 = v == kTransparent;
  std::memcpy(&see_through, &is_255, sizeof see_through);
  see_through |= keep;
  return (v & ~see_through) | (d & see_through);
}

// For a row that ends n bytes into its last eight (n = 1..8), the bytes of that word past the
// row, to be kept as they are.
Bytes keep_past(int n) {
  constexpr Bytes kIndex = {0, 1, 2, 3, 4, 5, 6, 7};
  const Mask past = kIndex >= static_cast<unsigned char>(n);
  Bytes keep;
  std::memcpy(&keep, &past, sizeof keep);
  return keep;
}

}  // namespace

void esiin(int x, int y, int xx, int yy, int xx2, int yy2, int luku, int luku2) {
  const int leveys = xx2 - xx + 1;
  const int korkeus = yy2 - yy;
  if (leveys <= 0 || korkeus <= 0) return;
  const unsigned char* from = target(luku);
  unsigned char* to = target(luku2);
  std::uint16_t kohta = offset(x, y);
  std::uint16_t kohta2 = offset(xx, yy);

  // The fast way, eight bytes at a time, where it comes out the same as byte by byte: two
  // different buffers (each its own 65,536 bytes), so no byte written is one still to be read,
  // and no row that wraps at the 16-bit end of either, counting the row up to a whole number of
  // words. The bytes of a last word past the row are read and written back as they were: in a
  // buffer that nothing else touches meanwhile, that changes nothing. Rows still go top to
  // bottom, so a blit wider than a row overwrites as it always did.
  const int words = (leveys + 7) / 8;
  const int reach = (korkeus - 1) * 320 + words * 8;
  if (from != to && kohta + reach <= kBufferBytes && kohta2 + reach <= kBufferBytes) {
    const Bytes keep = keep_past(leveys - (words - 1) * 8);
    // A ball, the cursor and most glyphs are one word a row: no loop across it.
    if (words == 1) {
      const unsigned char* s = from + kohta2;
      unsigned char* d = to + kohta;
      for (int row = 0; row < korkeus; ++row, s += 320, d += 320) {
        const Bytes out = laid_over(s, d, keep);
        std::memcpy(d, &out, sizeof out);
      }
      return;
    }
    for (int row = 0; row < korkeus; ++row) {
      const unsigned char* s = from + kohta2 + row * 320;
      unsigned char* d = to + kohta + row * 320;
      for (int word = 0; word + 1 < words; ++word, s += 8, d += 8) {
        const Bytes out = laid_over(s, d, Bytes{});
        std::memcpy(d, &out, sizeof out);
      }
      const Bytes out = laid_over(s, d, keep);
      std::memcpy(d, &out, sizeof out);
    }
    return;
  }
  for (int row = 0; row < korkeus; ++row) {
    for (int col = 0; col < leveys; ++col) {
      if (from[kohta2] != kTransparent) to[kohta] = from[kohta2];
      ++kohta;
      ++kohta2;
    }
    kohta = static_cast<std::uint16_t>(kohta + 320 - leveys);
    kohta2 = static_cast<std::uint16_t>(kohta2 + 320 - leveys);
  }
}

void box(int x1, int y1, int x2, int y2, int vari, int luku) {
  unsigned char* to = target(luku);
  for (int x = x1; x < x2; ++x)
    for (int y = y1; y < y2; ++y) to[offset(x, y)] = static_cast<unsigned char>(vari);
}

void line(int x, int y, int x2, int y2, std::uint8_t vari, int luku2) {
  unsigned char* to = target(luku2);
  // Single-precision working values, so slanted lines trail their ideal path the way they always
  // have; the horizontal and vertical lines the game draws cover every pixel end to end.
  const float xvali = static_cast<float>(x2 - x);
  const float yvali = static_cast<float>(y2 - y);
  const float pituus = static_cast<float>(
      std::sqrt(static_cast<double>(xvali) * xvali + static_cast<double>(yvali) * yvali));
  if (pituus == 0.0f) return;
  for (float laskuri = 0.0f; laskuri <= pituus; laskuri += 1.0f) {
    const float xjoku = static_cast<float>(static_cast<double>(xvali) / pituus * laskuri);
    const float yjoku = static_cast<float>(static_cast<double>(yvali) / pituus * laskuri);
    // The point is the sum truncated as it stands; rounding it to single precision first would
    // carry a point just short of a whole row or column over into the next one.
    const int px = static_cast<int>(x + static_cast<double>(xjoku));
    const int py = static_cast<int>(y + static_cast<double>(yjoku));
    to[offset(px, py)] = vari;
  }
}

}  // namespace quellix
