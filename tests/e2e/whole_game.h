// A whole recorded game for the replay tests: through the title, a capture, breaches, a level's
// end, the lives running out and a name typed into the table, with the moments its shots take.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quellix::testing {

// The table the game starts from: the name typed at the end enters it.
inline constexpr const char* kWholeGameTable =
    "ONLY LOSERS CHEAT!;\r\n"
    "P1;1000;\r\nP2;900;\r\nP3;800;\r\nP4;700;\r\nP5;600;\r\n"
    "P6;500;\r\nP7;400;\r\nP8;300;\r\nP9;200;\r\nP10;100;@";

// A script written alongside the machine time each of its lines reaches, so that the replay can
// be asked for pictures at the moments the script took them.
class Script {
 public:
  void line(const std::string& text, std::uint64_t takes_ms = 0) {
    text_ += text + "\n";
    ms_ += takes_ms;
  }
  void wait(std::uint64_t ms) { line("wait " + std::to_string(ms), ms); }
  void click(const std::string& button) { line("click " + button, 100); }
  void wall_at(int x, int y, std::uint64_t then_ms) {
    line("mouse " + std::to_string(x) + " " + std::to_string(y));
    click("left");
    wait(then_ms);
  }
  void shot(const std::string& name) {
    line("shot " + name);
    shots_.push_back({ms_, name});
  }

  const std::string& text() const { return text_; }
  const std::vector<std::pair<std::uint64_t, std::string>>& shots() const { return shots_; }

 private:
  std::string text_;
  std::uint64_t ms_ = 0;
  std::vector<std::pair<std::uint64_t, std::string>> shots_;
};

// Through the title, a skip to level 2 (ten lives), vertical walls across the field, then
// horizontal ones through the strips the balls are in: captures and breaches, the level's end
// (the next click leaves its box), and at level 3 the lives run out into the name entry.
Script whole_game();

}  // namespace quellix::testing
