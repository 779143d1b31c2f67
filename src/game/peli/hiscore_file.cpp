// SCORE.DAT: the ten best scores, as a small text file.
#include <cstdio>
#include <cstring>
#include <string>

#include "peli.h"

namespace quellix {

unsigned char hi_name[kHiRows][kHiField];
unsigned char hi_score_1[kHiRows][kHiField];
std::uint32_t hi_score[kHiRows];

namespace {

constexpr int kNoChar = -1;
constexpr int kCountLimit = 1000;

// Reads as a DOS text file reads: carriage returns vanish, so CR LF and a bare LF are alike.
int read_char(std::FILE* file) {
  int c;
  do {
    c = std::fgetc(file);
  } while (c == '\r');
  return c == EOF ? kNoChar : c;
}

// Appends to a field, keeping at most 14 characters; what does not fit is dropped.
void append(unsigned char* field, int c) {
  const std::size_t len = std::strlen(reinterpret_cast<char*>(field));
  if (len < kHiField - 1) {
    field[len] = static_cast<unsigned char>(c);
    field[len + 1] = 0;
  }
}

// One field up to its ";". Rows past the table are read and dropped.
void read_field(std::FILE* file, int& laskuri2, unsigned char* field) {
  while (++laskuri2 <= kCountLimit) {
    const int c = read_char(file);
    if (c == ';') return;
    if (c != kNoChar && field) append(field, c);
  }
}

std::uint32_t to_number(const unsigned char* digits) {
  const unsigned char* c = digits;
  while (*c == ' ' || (*c >= '\t' && *c <= '\r')) ++c;
  std::uint32_t value = 0;
  for (; *c >= '0' && *c <= '9'; ++c) value = value * 10 + static_cast<std::uint32_t>(*c - '0');
  return value;
}

[[noreturn]] void fail(const std::string& message) {
  setvect(9, vanha_i9);
  textmode(3);
  clrscr();
  write_stdout(message);
  exit(1);
}

}  // namespace

void avaa(const char* nimi) {
  lopetus = 0;
  int laskuri2 = 0;
  std::FILE* file = std::fopen(nimi, "rb");
  if (!file) fail(std::string("ERROR: File ") + nimi + " is missing!\n");

  // The header is any text up to the first ";", then its line end.
  while (++laskuri2 <= kCountLimit)
    if (read_char(file) == ';') break;
  read_char(file);

  for (int row = 0; lopetus != 2; ++row) {
    unsigned char* name = row < kHiRows ? hi_name[row] : nullptr;
    unsigned char* digits = row < kHiRows ? hi_score_1[row] : nullptr;
    if (name) name[0] = 0;
    if (digits) digits[0] = 0;
    read_field(file, laskuri2, name);
    read_field(file, laskuri2, digits);
    if (read_char(file) == '@') lopetus = 2;
    if (++laskuri2 > kCountLimit) {
      std::fclose(file);
      fail(std::string("Failed to load map: ") + nimi + ". (INFINITIVE LOOP)\n");
    }
  }
  std::fclose(file);

  for (int row = 0; row < 10; ++row) hi_score[row] = to_number(hi_score_1[row]);
}

bool kirjoita(const char* nimi) {
  std::string bytes = "ONLY LOSERS CHEAT!;\r\n";
  for (int row = 0; row < 10; ++row) {
    bytes += reinterpret_cast<const char*>(hi_name[row]);
    bytes += ';';
    bytes += std::to_string(hi_score[row]);
    bytes += ';';
    bytes += row == 9 ? "@" : "\r\n";
  }
  return replace_file(nimi, bytes);
}

}  // namespace quellix
