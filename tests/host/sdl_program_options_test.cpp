/*
 * Checks how the command line becomes options: the folder, the window's choices, and the requests
 * and mistakes that end the program at once. Each test goes through parse, which collects the
 * parser's result together with what it wrote to its two streams. Window sizes are also tried
 * directly on parse_window_size.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "options.h"

namespace quellix::sdl {
namespace {

// What one run of the parser leaves behind: its result and the text of both streams.
struct Parsed {
  CommandLine line;
  std::string out;
  std::string err;
};

// Takes the arguments without the program's name and adds it as argv[0]. The texts are copied out
// after the call, once the parser has written them.
Parsed parse(std::vector<const char*> args) {
  args.insert(args.begin(), "quellix");
  std::ostringstream out, err;
  Parsed parsed{parse_command_line(static_cast<int>(args.size()), args.data(), out, err), {}, {}};
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

TEST(DesktopOptions, NoArgumentsPlayInThePlayersFolder) {
  const Parsed p = parse({});
  EXPECT_FALSE(p.line.exit_status);
  EXPECT_FALSE(p.line.options.dir);
  EXPECT_EQ(p.out + p.err, "");
}

TEST(DesktopOptions, TheFolderMayBeGivenEitherWay) {
  // Only the first list spells out its type; the second is converted to it.
  for (const auto& args : {std::vector<const char*>{"--dir", "/tmp/q"}, {"--dir=/tmp/q"}}) {
    const Parsed p = parse(args);
    EXPECT_FALSE(p.line.exit_status) << p.err;
    ASSERT_TRUE(p.line.options.dir);
    EXPECT_EQ(*p.line.options.dir, "/tmp/q");
  }
}

TEST(DesktopOptions, VersionAndHelpEndAtOnceWithoutFault) {
  const Parsed version = parse({"--version"});
  EXPECT_EQ(version.line.exit_status, 0);
  EXPECT_EQ(version.out.rfind("quellix ", 0), 0u) << version.out;
  const Parsed help = parse({"--help"});
  EXPECT_EQ(help.line.exit_status, 0);
  // These words tie the help to the program's behaviour: rewording the help text means changing
  // this list too.
  for (const char* word : {"--dir", "--version", "--help", "right mouse button", "F11", "left stick",
                           "~/.local/share/quellix/", "SCORE.DAT", "recordings/", "Exit status",
                           "4 a replay out of step", "no larger than the screen"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word << " missing from\n" << help.out;
}

// An unknown option, an option without its value and a stray word all end with status 2, and the
// message repeats the word at fault.
TEST(DesktopOptions, AMistakeIsNamedAndEndsWithTheUsageStatus) {
  for (const auto& args : {std::vector<const char*>{"--fulscreen"}, {"--dir"}, {"extra"}}) {
    const Parsed p = parse(args);
    EXPECT_EQ(p.line.exit_status, 2) << args.front();
    EXPECT_NE(p.err.find(args.front()), std::string::npos) << p.err;
  }
}

TEST(DesktopOptions, TheWindowsOwnChoices) {
  const Parsed p = parse({"--fullscreen", "--window", "1280x960", "--integer-scale"});
  EXPECT_FALSE(p.line.exit_status) << p.err;
  EXPECT_TRUE(p.line.options.fullscreen);
  EXPECT_TRUE(p.line.options.integer_scale);
  EXPECT_EQ(p.line.options.window, (WindowSize{1280, 960}));
  // Without arguments each choice is off and the window has no size set, so a default can be told
  // from a size that was asked for.
  const Parsed none = parse({});
  EXPECT_FALSE(none.line.options.fullscreen);
  EXPECT_FALSE(none.line.options.integer_scale);
  EXPECT_FALSE(none.line.options.window);
}

// 320 is the least width taken, as 319 fails, and a capital X separates as well as a small one. A
// missing number, a third number, a sign, a huge width and an empty text give no size.
TEST(DesktopOptions, AWindowSizeMustBeWidthByHeightOfAPlayableWindow) {
  struct SizeCase {
    const char* text;
    std::optional<WindowSize> expected;
  };
  const SizeCase cases[] = {
      {"1280x960", WindowSize{1280, 960}},
      {"320X240", WindowSize{320, 240}},
      {"319x240", std::nullopt},
      {"1280x", std::nullopt},
      {"x960", std::nullopt},
      {"1280*960", std::nullopt},
      {"1280x960x2", std::nullopt},
      {"-1280x960", std::nullopt},
      {"99999x960", std::nullopt},
      {"", std::nullopt},
  };
  for (const SizeCase& c : cases) EXPECT_EQ(parse_window_size(c.text), c.expected) << c.text;
  // On the command line a bad size is a mistake like the others, and the message names the value
  // given.
  const Parsed bad = parse({"--window", "big"});
  EXPECT_EQ(bad.line.exit_status, 2);
  EXPECT_NE(bad.err.find("big"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace quellix::sdl
