// An input script: what the player does, and when, in virtual time. The text format is
// described in docs/input-script.md; parsing turns it into a flat list of timed actions, so
// that running it is nothing but delivering each action when its time comes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keys.h"
#include "mouse_buttons.h"

namespace quellix::headless {

// The waits that click, tap and type put after each press and each release: long enough for
// the game to see the button or key down in at least one frame (a frame is about 10 ms).
inline constexpr std::uint64_t kTapHoldMs = 50;
inline constexpr std::uint64_t kTapGapMs = 50;

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kMaxShotScale = 16;

struct Action {
  enum class Kind : std::uint8_t { kMouse, kButtonDown, kButtonUp, kKeyDown, kKeyUp, kShot };
  Kind kind = Kind::kMouse;
  std::uint64_t at_us = 0;  // virtual time at which it runs
  int line = 0;             // the script line it came from
  int x = 0;                // kMouse: screen pixels
  int y = 0;
  std::uint16_t button = 0;               // kButtonDown, kButtonUp: a MouseButtons bit
  const common::NamedKey* key = nullptr;  // kKeyDown, kKeyUp
  std::string file;                       // kShot
  int scale = 1;                          // kShot
};

struct Script {
  std::vector<Action> actions;  // in the order they run; at_us never decreases
  std::uint64_t end_us = 0;     // when the script is over: its last action, wait or `end`
};

struct ParseError {
  int line;
  std::string message;
};

struct ParseResult {
  Script script;
  std::optional<ParseError> error;  // the first malformed line; the script is then empty
};

// Parses a whole script. Lines end with \n (a \r before it is dropped).
ParseResult parse_script(std::string_view text);

}  // namespace quellix::headless
