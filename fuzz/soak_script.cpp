#include "soak_script.h"

#include <string_view>

namespace quellix::soak {

std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

namespace {

// The keys that do something somewhere in the game, and a few that do nothing.
constexpr std::string_view kKeys[] = {"esc", "1", "enter", "space", "backspace", "pause", "a",
                                      "q",   "z", "m",     "5",     "0",         "tab",   "lshift"};
constexpr std::string_view kButtons[] = {"left", "right", "middle"};

std::string letters(Random& random) {
  std::string text;
  const int n = 1 + random.below(16);
  for (int k = 0; k < n; ++k) {
    const int c = random.below(38);
    text += c < 26 ? static_cast<char>('a' + c) : c < 36 ? static_cast<char>('0' + c - 26) : ' ';
  }
  // The script types no blanks at either end.
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text.empty() ? "x" : text;
}

// A wait: mostly within a frame or a few, sometimes long enough for a level clock to run out.
int wait_ms(Random& random) {
  const int kind = random.below(100);
  if (kind < 55) return random.below(40);
  if (kind < 90) return random.below(600);
  if (kind < 98) return random.below(5000);
  return random.below(40000);
}

}  // namespace

SoakRun make_run(std::uint64_t seed, int max_seconds) {
  Random random(seed);
  SoakRun run;
  run.start.hour = random.below(24);
  run.start.minute = random.below(60);
  run.start.second = random.below(60);
  run.start.hundredth = random.below(100);

  const std::int64_t length_ms = 1000 + random.below(max_seconds * 1000);
  std::int64_t at_ms = 0;
  std::string& s = run.script;
  // Most players leave the title screen soon; the other runs find their own way out of it.
  if (random.below(4) != 0) {
    constexpr std::string_view kLeave[] = {"click left", "tap space", "tap enter", "tap esc"};
    s += "wait " + std::to_string(random.below(2000)) + "\n" +
         std::string(kLeave[random.below(4)]) + "\n";
  }
  while (at_ms < length_ms) {
    const int what = random.below(100);
    if (what < 30) {
      s += "mouse " + std::to_string(random.below(320)) + " " + std::to_string(random.below(200));
    } else if (what < 45) {
      s += "click " + std::string(kButtons[random.below(random.below(10) == 0 ? 3 : 2)]);
      at_ms += 100;
    } else if (what < 52) {
      s += (random.below(2) ? "press " : "release ") + std::string(kButtons[random.below(2)]);
    } else if (what < 70) {
      s += "tap " + std::string(kKeys[random.below(std::size(kKeys))]);
      at_ms += 100;
    } else if (what < 76) {
      s += (random.below(2) ? "keydown " : "keyup ") + std::string(kKeys[random.below(6)]);
    } else if (what < 79) {
      const std::string text = letters(random);
      s += "type " + text;
      at_ms += 100 * static_cast<std::int64_t>(text.size());
    } else {
      const int ms = wait_ms(random);
      s += "wait " + std::to_string(ms);
      at_ms += ms;
    }
    s += '\n';
  }
  return run;
}

}  // namespace quellix::soak
