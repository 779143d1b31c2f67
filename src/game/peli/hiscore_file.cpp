// SCORE.DAT: the ten best scores, as a small text file.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "peli.h"

namespace quellix {

unsigned char hi_name[kHiRows][kHiField];
unsigned char hi_score_1[kHiRows][kHiField];
std::uint32_t hi_score[kHiRows];

namespace {

constexpr int kNoChar = -1;
// deliberate: one count of 1000 characters for the whole table: one not ended by then is refused.
constexpr int kCountLimit = 1000;

// The table as a file holds it, before it becomes the game's.
struct Table {
  unsigned char name[kHiRows][kHiField];
  unsigned char digits[kHiRows][kHiField];
};

// Reads as a DOS text file reads: carriage returns vanish, so CR LF and a bare LF are alike.
class Characters {
 public:
  explicit Characters(std::string_view bytes) : bytes_(bytes) {}
  int next() {
    while (at_ < bytes_.size()) {
      const auto c = static_cast<unsigned char>(bytes_[at_++]);
      if (c != '\r') return c;
    }
    return kNoChar;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// One field up to its ";". Every other character, a NUL among them, goes to the next place of
// the field, so a NUL ends the text there; past 14 places the rest is dropped. Rows past the
// table are read and dropped.
void read_field(Characters& in, int& laskuri2, unsigned char* field) {
  std::size_t places = 0;
  while (++laskuri2 <= kCountLimit) {
    const int c = in.next();
    if (c == ';') break;
    if (c == kNoChar || !field) continue;
    if (places < kHiField - 1) field[places] = static_cast<unsigned char>(c);
    ++places;
  }
  if (field) field[places < kHiField - 1 ? places : kHiField - 1] = 0;
}

// The whole table from the file's bytes; false when no "@" ends it within the count.
bool read_table(std::string_view bytes, Table& table) {
  table = Table{};
  Characters in(bytes);
  int laskuri2 = 0;
  // The header is any text up to the first ";", then its line end.
  while (++laskuri2 <= kCountLimit)
    if (in.next() == ';') break;
  in.next();

  for (int row = 0;; ++row) {
    read_field(in, laskuri2, row < kHiRows ? table.name[row] : nullptr);
    read_field(in, laskuri2, row < kHiRows ? table.digits[row] : nullptr);
    const bool last = in.next() == '@';
    if (++laskuri2 > kCountLimit) return false;
    if (last) return true;
  }
}

std::uint32_t to_number(const unsigned char* digits) {
  const unsigned char* c = digits;
  while (*c == ' ' || (*c >= '\t' && *c <= '\r')) ++c;
  std::uint32_t value = 0;
  for (; *c >= '0' && *c <= '9'; ++c) value = value * 10 + static_cast<std::uint32_t>(*c - '0');
  return value;
}

std::string table_bytes() {
  std::string bytes = "ONLY LOSERS CHEAT!;\r\n";
  for (int row = 0; row < 10; ++row) {
    bytes += reinterpret_cast<const char*>(hi_name[row]);
    bytes += ';';
    bytes += std::to_string(hi_score[row]);
    bytes += ';';
    bytes += row == 9 ? "@" : "\r\n";
  }
  return bytes;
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
  std::FILE* file = fopen(nimi, "rb");
  if (!file) fail(std::string("ERROR: File ") + nimi + " is missing!\n");
  std::string bytes;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
  std::fclose(file);

  Table table;
  if (!read_table(bytes, table))
    // deliberate: the words are the game's own, "map" and "INFINITIVE" as they always were.
    fail(std::string("Failed to load map: ") + nimi + ". (INFINITIVE LOOP)\n");
  std::memcpy(hi_name, table.name, sizeof hi_name);
  std::memcpy(hi_score_1, table.digits, sizeof hi_score_1);
  lopetus = 2;

  for (int row = 0; row < 10; ++row) hi_score[row] = to_number(hi_score_1[row]);
}

bool kirjoita(const char* nimi) { return replace_file(nimi, table_bytes()); }

bool lisaa(const char* nimi, int rivi) {
  unsigned char name[kHiField];
  std::memcpy(name, hi_name[rivi], kHiField);
  const std::uint32_t value = hi_score[rivi];
  return update_file(nimi, [&](const std::string* current) {
    Table table;
    // Another game may have saved since this one read the file: its table is the one to keep,
    // with this game's entry put in at its place. A file that cannot be read as a table keeps
    // nothing worth more than the table this game has.
    if (current && read_table(*current, table)) {
      for (int row = 0; row < 10; ++row) {
        std::memcpy(hi_name[row], table.name[row], kHiField);
        hi_score[row] = to_number(table.digits[row]);
      }
      int p = 0;
      while (p < 10 && hi_score[p] > value) ++p;
      if (p < 10) {
        for (int row = 9; row > p; --row) {
          hi_score[row] = hi_score[row - 1];
          std::memcpy(hi_name[row], hi_name[row - 1], kHiField);
        }
        hi_score[p] = value;
        std::memcpy(hi_name[p], name, kHiField);
      }
    }
    return table_bytes();
  });
}

}  // namespace quellix
