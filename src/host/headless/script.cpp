/*
 * Turns the script's text into a list of timed actions. parse_script cuts it into lines and feeds
 * them in order to one Parser, whose clock starts at 0 and moves only with waits, taps, clicks and
 * typed characters. Each command stamps its action with that clock, so line order is also time
 * order. A mistake throws Malformed from whichever helper finds it, and parse_script turns the
 * first one into an error with its line number.
 */
#include "script.h"

#include <charconv>
#include <limits>

namespace quellix::headless {

namespace {

// A malformed line; caught by parse_script, which adds the line number.
struct Malformed {
  std::string message;
};

// One wait may be a whole day of virtual time; more is surely a typing error.
constexpr std::uint64_t kMaxWaitMs = 24ULL * 60 * 60 * 1000;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Changes only ASCII letters, whatever the locale; the bytes of UTF-8 characters pass through as
// they are.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// A # at the start of the line or after a blank begins a comment, so file names and typed
// text may still hold one inside a word.
std::string_view strip_comment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    // In "shot a#1.png # title" the first # follows a letter and stays, while the second follows a
    // blank and cuts the line there.
    if (line[i] == '#' && (i == 0 || is_blank(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

// The whole character that starts at byte i: one byte, or all the bytes of a UTF-8 sequence.
std::string_view character_at(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  // Plain ASCII and a stray continuation byte both keep the length of one.
  std::size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF7) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  // Starting past the first byte means the result is never empty, so callers that step by its size
  // move forward. A sequence broken off early gives just the bytes that belong to it.
  std::size_t end = i + 1;
  while (end < s.size() && end < i + length && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
    ++end;
  return s.substr(i, end - i);
}

// A word of the script as an error line quotes it: whole when short, else its first
// kMaxQuoted bytes (never half a character) and an ellipsis, so that a run-away word (a file
// given as a script, a line without breaks) cannot make the message as long as itself.
constexpr std::size_t kMaxQuoted = 40;
std::string cut_short(std::string_view word) {
  if (word.size() <= kMaxQuoted) return std::string(word);
  std::size_t cut = 0;
  while (cut < word.size()) {
    const std::size_t next = cut + character_at(word, cut).size();
    // With 39 ASCII bytes and then a two-byte character, the next cut would be 41, so the text is
    // cut at 39.
    if (next > kMaxQuoted) break;
    cut = next;
  }
  return std::string(word.substr(0, cut)) + "...";
}

std::string quoted(std::string_view word) { return "'" + cut_short(word) + "'"; }

// The words are views into s, so they are valid only as long as the text behind it.
std::vector<std::string_view> split(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_blank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !is_blank(s[i])) ++i;
    // Trailing blanks leave start at the end of the text; the test keeps an empty word from being
    // added.
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// Reads a whole word as a decimal number within min and max. A sign, as in "-5", is not accepted
// by from_chars for an unsigned type and makes it a bad number.
std::uint64_t number(std::string_view word, std::uint64_t min, std::uint64_t max,
                     std::string_view what) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // A number too big for 64 bits is still a number, so it is given the largest value and fails
    // the range test below. The message then names the allowed range instead of calling it
    // malformed.
    value = std::numeric_limits<std::uint64_t>::max();
  } else if (ec != std::errc{} || end != word.data() + word.size()) {
    throw Malformed{"bad number " + quoted(word) + " for " + std::string(what)};
  }
  if (value < min || value > max) {
    throw Malformed{std::string(what) + " must be " + std::to_string(min) + " to " +
                    std::to_string(max) + ", not " + cut_short(word)};
  }
  return value;
}

std::uint16_t button(std::string_view word) {
  const std::string name = lower(word);
  if (name == "left") return common::MouseButtons::kLeft;
  if (name == "right") return common::MouseButtons::kRight;
  if (name == "middle") return common::MouseButtons::kMiddle;
  throw Malformed{"unknown mouse button " + quoted(word) + " (left, right or middle)"};
}

const common::NamedKey& key(std::string_view word) {
  const common::NamedKey* k = common::find_key(lower(word));
  if (!k) throw Malformed{"unknown key " + quoted(word)};
  // Actions store the address of this key, so the entry must outlive the script.
  return *k;
}

// Builds the script line by line. The clock is the script's own time in microseconds; running_
// turns false at the end command, after which lines are checked but add nothing.
class Parser {
 public:
  void line(int line_no, std::string_view text);
  Script take() {
    // Without an end command the script lasts until the clock's final value, so a closing wait
    // still counts. The script is moved out, so take() is for one call after the last line.
    if (running_) script_.end_us = now_us_;
    return std::move(script_);
  }

 private:
  Action at_now(Action::Kind kind) const {
    Action a;
    a.kind = kind;
    a.at_us = now_us_;
    a.line = line_;
    return a;
  }
  void wait_ms(std::uint64_t ms) { now_us_ += ms * 1000; }
  void push(Action a) {
    if (running_) script_.actions.push_back(std::move(a));
  }
  // Puts a press at the current time t and its release at t + kTapHoldMs, then leaves the clock
  // kTapGapMs later, so taps in a row never overlap.
  void press_release(Action down, Action::Kind up_kind) {
    // Copied before down is moved away, so the release has the same key or button and line number.
    Action up = down;
    up.kind = up_kind;
    push(std::move(down));
    wait_ms(kTapHoldMs);
    // The copy still holds the time of the press and must be stamped again after the hold.
    up.at_us = now_us_;
    push(std::move(up));
    wait_ms(kTapGapMs);
  }
  void key_tap(const common::NamedKey& k) {
    Action down = at_now(Action::Kind::kKeyDown);
    down.key = &k;
    press_release(down, Action::Kind::kKeyUp);
  }

  Script script_;
  std::uint64_t now_us_ = 0;
  int line_ = 0;
  bool running_ = true;
};

void Parser::line(int line_no, std::string_view text) {
  line_ = line_no;
  text = trim(strip_comment(text));
  const std::vector<std::string_view> words = split(text);
  // Blank lines and lines with just a comment end here, adding no action and no time.
  if (words.empty()) return;
  const std::string command = lower(words[0]);
  const std::size_t args = words.size() - 1;

  // Checks the number of words after the command, before any of them is read by index.
  auto want = [&](std::size_t min, std::size_t max, std::string_view usage) {
    if (args < min) throw Malformed{"missing argument: " + std::string(usage)};
    if (args > max) throw Malformed{"too many arguments: " + std::string(usage)};
  };

  using Kind = Action::Kind;
  if (command == "wait") {
    want(1, 1, "wait MILLISECONDS");
    wait_ms(number(words[1], 0, kMaxWaitMs, "the wait"));
  } else if (command == "mouse") {
    want(2, 2, "mouse X Y");
    Action a = at_now(Kind::kMouse);
    // Coordinates count from 0, so the largest is one less than the screen's width or height.
    a.x = static_cast<int>(number(words[1], 0, kScreenWidth - 1, "x"));
    a.y = static_cast<int>(number(words[2], 0, kScreenHeight - 1, "y"));
    push(std::move(a));
  } else if (command == "press" || command == "release" || command == "click") {
    want(1, 1, command + " left|right|middle");
    Action a = at_now(command == "release" ? Kind::kButtonUp : Kind::kButtonDown);
    a.button = button(words[1]);
    if (command == "click") {
      press_release(a, Kind::kButtonUp);
    } else {
      push(std::move(a));
    }
  } else if (command == "keydown" || command == "keyup" || command == "tap") {
    want(1, 1, command + " KEY");
    const common::NamedKey& k = key(words[1]);
    if (command == "tap") {
      key_tap(k);
    } else {
      Action a = at_now(command == "keyup" ? Kind::kKeyUp : Kind::kKeyDown);
      a.key = &k;
      push(std::move(a));
    }
  } else if (command == "type") {
    want(1, std::numeric_limits<std::size_t>::max(), "type TEXT");
    // Taken from the line and not from the words, so blanks inside the text are kept: "type a  b"
    // taps a, space twice, then b. Blanks at either end are dropped.
    const std::string_view typed = trim(text.substr(words[0].size()));
    for (std::size_t i = 0; i < typed.size(); ++i) {
      const common::NamedKey* k = key_for_char(typed[i]);
      // typed[i] is a single byte; character_at quotes the whole UTF-8 character it begins.
      if (!k) throw Malformed{"no key types '" + std::string(character_at(typed, i)) + "'"};
      key_tap(*k);
    }
  } else if (command == "shot") {
    want(1, 2, "shot FILE.png [SCALE]");
    Action a = at_now(Kind::kShot);
    a.file = std::string(words[1]);
    // Without a second argument the action keeps its default scale.
    if (args == 2) a.scale = static_cast<int>(number(words[2], 1, kMaxShotScale, "the scale"));
    push(std::move(a));
  } else if (command == "end") {
    want(0, 0, "end");
    // The lines after it are still checked, so that a mistake there is not left for later,
    // but they never run.
    if (running_) script_.end_us = now_us_;
    // Set after end_us, so a second end command further down cannot move the end.
    running_ = false;
  } else {
    throw Malformed{"unknown command " + quoted(words[0])};
  }
}

}  // namespace

ParseResult parse_script(std::string_view text) {
  Parser parser;
  int line_no = 0;
  while (!text.empty()) {
    ++line_no;
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // The last line may have no newline; then everything left is removed, which ends the loop.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    // Lets scripts with CRLF line ends parse like the others, as a carriage return is not a blank
    // here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    try {
      parser.line(line_no, line);
    } catch (const Malformed& m) {
      // The first mistake ends the parsing, and the caller gets an empty script along with the
      // error, not the actions read so far.
      return ParseResult{{}, ParseError{line_no, m.message}};
    }
  }
  return ParseResult{parser.take(), std::nullopt};
}

}  // namespace quellix::headless
