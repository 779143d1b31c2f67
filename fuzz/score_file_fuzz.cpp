// The hi-score reader on any bytes at all: SCORE.DAT is a text file a player can edit, so
// whatever it holds, the reader either fills the table, keeping every row within its 14
// characters and the rows past the tenth out of the scores, or ends with its own message.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "machine.h"
#include "memory_file.h"
#include "peli.h"

using namespace quellix;

namespace {

void check_field(const unsigned char* field, const char* what, int row) {
  const void* end = std::memchr(field, 0, kHiField);
  const std::string where = std::string(what) + " of row " + std::to_string(row);
  if (!end) fuzz::finding(where + " has no end within the table");
  const auto length = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - field);
  if (std::memchr(field, ';', length)) fuzz::finding(where + " holds a ';'");
  if (std::memchr(field, '\r', length)) fuzz::finding(where + " holds a carriage return");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::MemoryFile file;
  file.set(data, size);
  std::memset(hi_name, 0, sizeof hi_name);
  std::memset(hi_score_1, 0, sizeof hi_score_1);
  std::memset(hi_score, 0, sizeof hi_score);
  try {
    avaa(file.name());
  } catch (const pc::ProgramEnd& end) {
    // The game's own failure exit, the count failure above all.
    if (end.status != 1) fuzz::finding("avaa ended with status " + std::to_string(end.status));
    return 0;
  }
  if (lopetus != 2) fuzz::finding("avaa returned with lopetus " + std::to_string(lopetus));
  for (int row = 0; row < kHiRows; ++row) {
    check_field(hi_name[row], "the name", row);
    check_field(hi_score_1[row], "the score", row);
    if (row >= 10 && hi_score[row] != 0) fuzz::finding("a score past the tenth row");
  }
  return 0;
}
