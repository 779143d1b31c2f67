/*
 * Checks how script text becomes timed actions, without running any machine. A good script is
 * parsed, each action is turned into a short line of text by describe, and the list is compared
 * whole, together with the time at which the script ends. A bad script must give an error with the
 * right line number and wording, and no actions. The cases sit in tables that gtest runs one by
 * one, so a new rule of the language usually needs only a new row. A separate test feeds in huge
 * words to see that messages stay short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script.h"

namespace quellix::headless {
namespace {

// One action as "TIME_MS WHAT", e.g. "50 keyup a" or "0 mouse 10 20", to compare whole scripts
// at a glance.
std::string describe(const Action& a) {
  std::string what;
  // Only the fields that belong to the kind are read. For the two key kinds the key pointer must
  // be set, since it is followed without a check.
  switch (a.kind) {
    case Action::Kind::kMouse:
      what = "mouse " + std::to_string(a.x) + " " + std::to_string(a.y);
      break;
    case Action::Kind::kButtonDown:
      what = "press " + std::to_string(a.button);
      break;
    case Action::Kind::kButtonUp:
      what = "release " + std::to_string(a.button);
      break;
    case Action::Kind::kKeyDown:
      what = "keydown " + std::string(a.key->name);
      break;
    case Action::Kind::kKeyUp:
      what = "keyup " + std::string(a.key->name);
      break;
    case Action::Kind::kShot:
      what = "shot " + a.file + " " + std::to_string(a.scale);
      break;
  }
  const std::uint64_t ms = a.at_us / 1000;
  // A time that is not a whole millisecond is shown in microseconds, 1500 as "1500us", so that a
  // small error in timing fails the comparison instead of being rounded away.
  const std::string time = a.at_us % 1000 ? std::to_string(a.at_us) + "us" : std::to_string(ms);
  return time + " " + what;
}

struct GoodCase {
  const char* name;
  const char* text;
  std::vector<std::string> actions;
  // This can be later than the last action: a lone tap releases its key at 50 but ends at 100,
  // since the pause after it belongs to the script.
  std::uint64_t end_ms;
};

// Names the case in gtest's output, which would otherwise show the structure as raw bytes.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class GoodScript : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodScript, ParsesToTimedActions) {
  const GoodCase& c = GetParam();
  const ParseResult r = parse_script(c.text);
  ASSERT_FALSE(r.error) << "line " << r.error->line << ": " << r.error->message;
  std::vector<std::string> got;
  for (const Action& a : r.script.actions) got.push_back(describe(a));
  EXPECT_EQ(got, c.actions);
  EXPECT_EQ(r.script.end_us, c.end_ms * 1000);
}

// Times run on from line to line. In the case with "Ab 1", four characters at 100 ms each end at
// 400; the outer spaces are dropped, the inner one is typed, and the capital gives the plain key.
// Buttons show as 1 for left, 2 for right and 4 for middle. The function at the end makes the test
// names, so each case name must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Script, GoodScript,
    ::testing::Values(
        GoodCase{"empty", "", {}, 0},
        GoodCase{"comments_and_blanks", "# a title\n\n   \n\t# indented\n", {}, 0},
        GoodCase{"waits_add_up",
                 "mouse 0 0\nwait 20\nmouse 319 199\nwait 5\nwait 0\nmouse 160 100\nwait 7\n",
                 {"0 mouse 0 0", "20 mouse 319 199", "25 mouse 160 100"},
                 32},
        GoodCase{"buttons",
                 "press left\npress middle\nwait 1\nrelease left\nrelease middle\n",
                 {"0 press 1", "0 press 4", "1 release 1", "1 release 4"},
                 1},
        GoodCase{"click_holds_then_waits",
                 "click right\nmouse 1 1\n",
                 {"0 press 2", "50 release 2", "100 mouse 1 1"},
                 100},
        GoodCase{"keys_by_name",
                 "keydown esc\nkeydown esc\nwait 3\nkeyup esc\nkeydown kp_enter\n",
                 {"0 keydown esc", "0 keydown esc", "3 keyup esc", "3 keydown kp_enter"},
                 3},
        GoodCase{"tap", "tap pause\n", {"0 keydown pause", "50 keyup pause"}, 100},
        GoodCase{"type_taps_each_character",
                 "type  Ab 1  \n",
                 {"0 keydown a", "50 keyup a", "100 keydown b", "150 keyup b", "200 keydown space",
                  "250 keyup space", "300 keydown 1", "350 keyup 1"},
                 400},
        GoodCase{"shots",
                 "shot title.png\nshot big.png 3\n",
                 {"0 shot title.png 1", "0 shot big.png 3"},
                 0},
        GoodCase{"case_and_trailing_comments",
                 "WAIT 5   # the title\nKeyDown ESC\r\nClick LEFT\t# and away\r\n",
                 {"5 keydown esc", "5 press 1", "55 release 1"},
                 105},
        GoodCase{"hash_inside_a_word_is_kept", "shot a#1.png\n", {"0 shot a#1.png 1"}, 0},
        GoodCase{"end_stops_the_script",
                 "wait 5\ntap a\nend\nwait 100\nkeydown b\n",
                 {"5 keydown a", "55 keyup a"},
                 105},
        GoodCase{"no_newline_at_the_end", "wait 4", {}, 4}),
    [](const auto& c) { return std::string(c.param.name); });

struct BadCase {
  const char* name;
  const char* text;
  // Counted from 1, with blank lines and comments included.
  int line;
  const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadScript : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadScript, IsRefusedNamingTheLine) {
  const BadCase& c = GetParam();
  const ParseResult r = parse_script(c.text);
  // Fatal, because the lines below read through the error and must not do so when there is none.
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->line, c.line);
  EXPECT_NE(r.error->message.find(c.message), std::string::npos) << r.error->message;
  EXPECT_TRUE(r.script.actions.empty());
}

// Each message is only a part that the real one must contain. The closing quote after 'x' in the
// last case also shows that the carriage return is not taken into the word. The 23-digit wait does
// not fit in 64 bits and must be refused for its range, not as a bad number.
INSTANTIATE_TEST_SUITE_P(
    Script, BadScript,
    ::testing::Values(
        BadCase{"unknown_command", "wait 5\njump 3\n", 2, "unknown command 'jump'"},
        BadCase{"unknown_key", "# keys\n\ntap escape\n", 3, "unknown key 'escape'"},
        BadCase{"unknown_button", "press up\n", 1, "unknown mouse button 'up'"},
        BadCase{"word_for_a_number", "wait five\n", 1, "bad number 'five'"},
        BadCase{"negative_wait", "wait -5\n", 1, "bad number '-5'"},
        BadCase{"number_with_junk", "wait 10ms\n", 1, "bad number '10ms'"},
        BadCase{"huge_wait", "wait 99999999999999999999999\n", 1, "the wait must be"},
        BadCase{"x_off_screen", "mouse 320 0\n", 1, "x must be 0 to 319, not 320"},
        BadCase{"y_off_screen", "mouse 0 200\n", 1, "y must be 0 to 199, not 200"},
        BadCase{"mouse_without_y", "mouse 10\n", 1, "missing argument"},
        BadCase{"press_without_button", "\n\n\npress\n", 4, "missing argument"},
        BadCase{"keydown_without_key", "keydown   # nothing\n", 1, "missing argument"},
        BadCase{"shot_without_file", "shot\n", 1, "missing argument"},
        BadCase{"type_without_text", "type   \n", 1, "missing argument"},
        BadCase{"wait_with_two_numbers", "wait 5 6\n", 1, "too many arguments"},
        BadCase{"end_with_argument", "end now\n", 1, "too many arguments"},
        BadCase{"scale_zero", "shot a.png 0\n", 1, "the scale must be 1 to 16"},
        BadCase{"scale_word", "shot a.png big\n", 1, "bad number 'big'"},
        BadCase{"untypable_character", "type hello!\n", 1, "no key types '!'"},
        BadCase{"untypable_letter_shown_whole", "type caf\u00e9 \u20ac\n", 1,
                "no key types '\u00e9'"},
        BadCase{"after_end_still_checked", "end\ntap nokey\n", 2, "unknown key 'nokey'"},
        BadCase{"crlf_lines_count", "wait 1\r\nwait 2\r\nwait x\r\n", 3, "bad number 'x'"}),
    [](const auto& c) { return std::string(c.param.name); });

// A run-away word (a file given as the script, a line with no breaks) is quoted only in part.
TEST(BadScript, QuotesOnlyTheStartOfALongWord) {
  const std::string word = "\u00e9" + std::string(10 * 1024 * 1024, 'x');
  // Its first 40 bytes, and never half of the two-byte letter at the front.
  const std::string shown = "\u00e9" + std::string(38, 'x') + "...";
  // The last case is a number and not a word: a 1 with 2^20 zeros after it. It is cut to 40 bytes
  // too, the 1 and 39 zeros.
  const std::string cases[][2] = {
      {word + "\n", "unknown command '" + shown + "'"},
      {"tap " + word + "\n", "unknown key '" + shown + "'"},
      {"click " + word + "\n", "unknown mouse button '" + shown + "'"},
      {"wait " + word + "\n", "bad number '" + shown + "' for the wait"},
      {"mouse 1" + std::string(1 << 20, '0') + " 0\n",
       "x must be 0 to 319, not 1" + std::string(39, '0') + "..."},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(message);
    const ParseResult r = parse_script(text);
    ASSERT_TRUE(r.error);
    // About 40 quoted bytes and the wording around them fit well within this; a message that
    // carried the whole word would run to megabytes.
    EXPECT_LT(r.error->message.size(), 120u);
    // The failure text is cut as well, so that a parser that did quote everything would not flood
    // the test log.
    EXPECT_NE(r.error->message.find(message), std::string::npos) << r.error->message.substr(0, 200);
  }
}

}  // namespace
}  // namespace quellix::headless
