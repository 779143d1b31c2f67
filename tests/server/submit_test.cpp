// `quellix --submit`: the desktop program sends a recording to the server and prints the rank
// and the verified score, or the reason it was refused; it opens no window for it.
#include <gtest/gtest.h>

#include <sstream>

#include "options.h"
#include "run_headless.h"
#include "server_test_support.h"

namespace quellix::scores::testing {
namespace {

using quellix::testing::run_program;
using quellix::testing::TempDir;

TEST_P(ServerTest, TheDesktopProgramSubmitsARecording) {
  start();
  TempDir dir;
  quellix::testing::write_file(dir / "game.qrec", scored_game().recording);
  quellix::testing::write_file(dir / "none.qrec", unfinished_game().recording);
  // The expected score comes from the table the game itself wrote when it was recorded, so the
  // server's replay is held against a number it had no part in.
  const std::string written = score_in_table(scored_game().score_dat, "ACE");
  struct Case {
    const char* file;
    int status;
    std::string out, err;
  };
  // The order matters: the first case expects entry 1, so nothing may be added before it, and the
  // second sends the same file again. Both end with 0; a refused recording and an unreadable file
  // end with 2.
  const Case cases[] = {
      {"game.qrec", 0,
       "game.qrec: Rank 1 with " + written + " points, verified by replay (entry 1).", ""},
      {"game.qrec", 0, "in the table already", ""},
      {"none.qrec", 2, "", "Refused: the recording does not end in a finished game"},
      {"missing.qrec", 2, "", "missing.qrec: cannot be read"},
  };
  for (const Case& c : cases) {
    const auto run =
        run_program(QUELLIX_DESKTOP,
                    {"--submit", c.file, "--name", "ace", "--server", server_->url()}, dir.path());
    EXPECT_EQ(run.status, c.status) << c.file << ": " << run.err;
    // Only a part of each stream is looked for, and an empty text is found in any other, so such a
    // case leaves that stream unchecked.
    EXPECT_NE(run.out.find(c.out), std::string::npos) << c.file << ": " << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.file << ": " << run.err;
  }
  // Stopped only after the loop, so that the address is one that answered before; status 1 keeps
  // an unreachable server apart from a refusal's 2.
  server_->stop();
  const auto unreachable = run_program(
      QUELLIX_DESKTOP, {"--submit", "game.qrec", "--name", "ace", "--server", server_->url()},
      dir.path());
  EXPECT_EQ(unreachable.status, 1);
  EXPECT_NE(unreachable.err.find("cannot reach"), std::string::npos) << unreachable.err;
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::Values(sqlite_instance()), InstanceName());

TEST(SubmitOptions, NeedANameAndAServer) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
  };
  // Only the first line is whole. The next three lack the server, the name and the recording in
  // turn, and the last has all three but adds --replay.
  const Case cases[] = {
      {{"quellix", "--submit", "g.qrec", "--name", "ACE", "--server", "http://h:1"}, true},
      {{"quellix", "--submit", "g.qrec", "--name", "ACE"}, false},
      {{"quellix", "--submit", "g.qrec", "--server", "http://h:1"}, false},
      {{"quellix", "--name", "ACE", "--server", "http://h:1"}, false},
      {{"quellix", "--submit", "g.qrec", "--name", "A", "--server", "http://h:1", "--replay",
        "g.qrec"},
       false},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    const auto line =
        quellix::sdl::parse_command_line(static_cast<int>(c.args.size()), c.args.data(), out, err);
    // An exit status means the program would end here, so a line counts as accepted when there is
    // none.
    EXPECT_EQ(!line.exit_status.has_value(), c.ok) << err.str();
    if (c.ok) {
      EXPECT_EQ(line.options.submit, std::filesystem::path("g.qrec"));
      EXPECT_EQ(line.options.name, "ACE");
      EXPECT_EQ(line.options.server, "http://h:1");
    }
  }
}

}  // namespace
}  // namespace quellix::scores::testing
