/*
 * Runs the command line parser on made-up arguments and checks the options, the exit status and
 * the text it writes. The parser gets its output streams from the caller, so nothing reaches the
 * terminal and the program never has to start.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "options.h"

namespace quellix::sdl {
namespace {

struct Parsed {
  CommandLine line;
  std::string out;
  std::string err;
};

// Puts the program's name in front, since argv[0] is not an option. The streams are read only
// after the parser has returned, which is why out and err start empty.
Parsed parse(std::vector<const char*> args) {
  args.insert(args.begin(), "quellix");
  std::ostringstream out, err;
  Parsed parsed{parse_command_line(static_cast<int>(args.size()), args.data(), out, err), {}, {}};
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

// An exit_status that tests false means that the program goes on to play.
TEST(DesktopOptions, NoArgumentsPlayInThePlayersFolder) {
  const Parsed p = parse({});
  EXPECT_FALSE(p.line.exit_status);
  EXPECT_FALSE(p.line.options.dir);
  EXPECT_EQ(p.out + p.err, "");
}

TEST(DesktopOptions, TheFolderMayBeGivenEitherWay) {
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
  // rfind from position 0 can match only at the very start, so this is a starts-with check.
  EXPECT_EQ(version.out.rfind("quellix ", 0), 0u) << version.out;
  const Parsed help = parse({"--help"});
  EXPECT_EQ(help.line.exit_status, 0);
  for (const char* word : {"--dir", "--version", "--help"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word << " missing from\n" << help.out;
}

// The word at fault comes first in each list, so args.front() is what the message must name.
TEST(DesktopOptions, AMistakeIsNamedAndEndsWithTheUsageStatus) {
  for (const auto& args : {std::vector<const char*>{"--fulscreen"}, {"--dir"}, {"extra"}}) {
    const Parsed p = parse(args);
    EXPECT_EQ(p.line.exit_status, 2) << args.front();
    EXPECT_NE(p.err.find(args.front()), std::string::npos) << p.err;
  }
}

}  // namespace
}  // namespace quellix::sdl
