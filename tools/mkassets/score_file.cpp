#include "score_file.h"

namespace quellix::assets {

namespace {

struct Entry {
  const char* name;
  unsigned score;
};

// Modest scores, so that a first good game already earns a place.
constexpr Entry kTable[] = {
    {"CAPTAIN WALL", 5000}, {"BOUNCER", 4500},  {"MIDNIGHT", 4000},  {"RECTANGLE", 3500},
    {"SLOW BALL", 3000},    {"K9 KALLE", 2500}, {"TIDY MAID", 2000}, {"QUARTER", 1500},
    {"NEWCOMER", 1000},     {"LUCKY 7", 500},
};

}  // namespace

std::string default_score_file() {
  std::string out = "ONLY LOSERS CHEAT!;\r\n";
  bool first = true;
  for (const Entry& e : kTable) {
    if (!first) out += "\r\n";
    first = false;
    out += e.name;
    out += ';';
    out += std::to_string(e.score);
    out += ';';
  }
  out += '@';
  return out;
}

}  // namespace quellix::assets
