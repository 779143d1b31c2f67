// SCORE.DAT: reading, writing, and never losing the table.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "game_state.h"
#include "other_process.h"
#include "peli.h"

namespace quellix {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Checks the score table's reader avaa() and writer kirjoita() through the bytes on disk and the
// global arrays hi_name, hi_score and hi_score_1. A test plants a file with spit() or fills rows
// with set_row(), runs one of the two and compares the result. The reader reports failure by
// throwing ProgramEnd, which read_file() turns into a status, while the writer returns false. The
// file names are relative, so each test needs the folder that the fixture makes current. Later
// tests change owners, rights and limits to make a save fail and then look for an untouched file
// and no leftovers.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spit(const fs::path& path, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the caller goes on.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string name_of(int row) { return reinterpret_cast<const char*>(hi_name[row]); }

// Sets the name and the number but not the digits in hi_score_1, so a save after this shows that
// the writer works from hi_score.
void set_row(int row, const char* name, std::uint32_t value) {
  std::strcpy(reinterpret_cast<char*>(hi_name[row]), name);
  hi_score[row] = value;
}

// Each test works in a folder of its own, as the game works in its current folder.
class HiScoreFile : public ::testing::Test {
 protected:
  HiScoreFile() {
    // The process number and the test name keep test runs that go on at the same time apart.
    dir_ = fs::temp_directory_path() /
           ("quellix-hiscore-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  ~HiScoreFile() override {
    // The order matters: leave the folder, give back the rights that some tests take away, then
    // delete. Without those rights a plain user could not remove what is inside.
    fs::current_path(old_);
    ::chmod(dir_.c_str(), 0700);
    fs::remove_all(dir_);
  }

  // Runs the reader and returns the exit status it ended with, or -1 when it returned.
  int read_file(const char* name = "SCORE.DAT") {
    try {
      avaa(name);
    } catch (const pc::ProgramEnd& end) {
      // The real program would be over at this point. The exception lets the test carry on and
      // look at what was left behind.
      return end.status;
    }
    return -1;
  }

  testing::GameTest game_;
  fs::path dir_;
  fs::path old_;
};

// The format in full: a header up to a semicolon, then a name and a score, each closed by a
// semicolon. Line breaks separate the rows and '@' follows the last one.
const std::string kTenRows =
    "ONLY LOSERS CHEAT!;\r\n"
    "ANNA;9000;\r\nBERT;8000;\r\nCARL;7000;\r\nDORA;6000;\r\nEMIL;5000;\r\n"
    "FAYE;4000;\r\nGUS;3000;\r\nHANS;2000;\r\nIDA;1000;\r\nJON;500;@";

TEST_F(HiScoreFile, ReadsTenRowsAndLeavesTheReaderStopCode) {
  spit("SCORE.DAT", kTenRows);
  EXPECT_EQ(read_file(), -1);
  EXPECT_EQ(lopetus, 2);
  EXPECT_EQ(name_of(0), "ANNA");
  EXPECT_EQ(hi_score[0], 9000u);
  EXPECT_EQ(name_of(9), "JON");
  EXPECT_EQ(hi_score[9], 500u);
  // The reader keeps the score's text beside the converted number.
  EXPECT_STREQ(reinterpret_cast<const char*>(hi_score_1[9]), "500");
}

TEST_F(HiScoreFile, SavedBytesAreExactlyTheFileFormat) {
  // Row 3 has no name and must still be written, as ";700;". The scores run 1000, 900 and so on
  // down to 100, and the last is then set to 0 so that zero has to appear as a digit.
  for (int row = 0; row < 10; ++row) set_row(row, row == 3 ? "" : "AB 1", 100u * (10 - row));
  hi_score[9] = 0;
  ASSERT_TRUE(kirjoita("SCORE.DAT"));
  EXPECT_EQ(slurp("SCORE.DAT"),
            "ONLY LOSERS CHEAT!;\r\n"
            "AB 1;1000;\r\nAB 1;900;\r\nAB 1;800;\r\n;700;\r\nAB 1;600;\r\n"
            "AB 1;500;\r\nAB 1;400;\r\nAB 1;300;\r\nAB 1;200;\r\nAB 1;0;@");
  EXPECT_FALSE(fs::exists("SCORE.DAT.new"));
}

TEST_F(HiScoreFile, SavedTableReadsBackTheSameUpToTheLargestScore) {
  // The first two do not fit a signed 32-bit number, and 65536 and 65535 lie on either side of the
  // 16-bit limit. A narrower type on the way out or back would change them.
  const std::uint32_t scores[10] = {UINT32_MAX, 4000000000u, 123456789u, 65536u, 65535u,
                                    1000u,      10u,         1u,         0u,     0u};
  for (int row = 0; row < 10; ++row) set_row(row, row % 2 ? "(anom)" : "PLAYER 12345", scores[row]);
  ASSERT_TRUE(kirjoita("SCORE.DAT"));
  // Clears the table, so that the comparison cannot succeed on values left from before the save.
  testing::reset_game_state();
  EXPECT_EQ(read_file(), -1);
  for (int row = 0; row < 10; ++row) {
    EXPECT_EQ(hi_score[row], scores[row]) << "row " << row;
    EXPECT_EQ(name_of(row), row % 2 ? "(anom)" : "PLAYER 12345");
  }
}

// The bytes of a score file and what the first and the tenth row must hold afterwards. A file with
// fewer than ten rows leaves the tenth with an empty name and 0.
struct ReadCase {
  const char* label;
  std::string bytes;
  const char* name0;
  std::uint32_t score0;
  const char* name9;
  std::uint32_t score9;
};

// The test framework finds this by its argument type and shows the label instead of the raw
// contents of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.label; }

class HiScoreReadCases : public HiScoreFile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(HiScoreReadCases, ReadsAsTheGameAlwaysHas) {
  spit("SCORE.DAT", GetParam().bytes);
  ASSERT_EQ(read_file(), -1);
  EXPECT_EQ(name_of(0), GetParam().name0);
  EXPECT_EQ(hi_score[0], GetParam().score0);
  EXPECT_EQ(name_of(9), GetParam().name9);
  EXPECT_EQ(hi_score[9], GetParam().score9);
}

// Each field keeps at most 14 characters. A longer score is cut to 12345678901234 and then wraps
// to 32 bits, giving 1942892530. In the NUL cases, thirteen letters and the NUL fill the 14, so
// XYZ is dropped. The literal is split after "5\0" because "\07" would be read as a single
// character.
INSTANTIATE_TEST_SUITE_P(
    Files, HiScoreReadCases,
    ::testing::Values(
        ReadCase{"BareLineFeeds", "X;\nA;5;\nB;4;\nC;3;\nD;2;\nE;1;\nF;1;\nG;1;\nH;1;\nI;1;\nJ;7;@",
                 "A", 5, "J", 7},
        ReadCase{"AnyHeaderText", "whatever it says;\nA;5;@", "A", 5, "", 0},
        ReadCase{"FewerThanTenRows", "H;\r\nA;5;\r\nB;4;@", "A", 5, "", 0},
        ReadCase{"EmptyName", "H;\r\n;42;@", "", 42, "", 0},
        ReadCase{"ScoreWithoutDigits", "H;\r\nA;abc;@", "A", 0, "", 0},
        ReadCase{"LeadingBlanksThenDigitsThenJunk", "H;\r\nA;  12x3;@", "A", 12, "", 0},
        ReadCase{"OtherSeparator", "H;\r\nA;1;|B;2;|C;3;|D;4;|E;5;|F;6;|G;7;|H;8;|I;9;|J;10;@", "A",
                 1, "J", 10},
        ReadCase{"LongFieldsCutAt14", "H;\r\nABCDEFGHIJKLMNOPQRST;123456789012345678;@",
                 "ABCDEFGHIJKLMN", static_cast<std::uint32_t>(12345678901234ULL), "", 0},
        // A NUL is stored like any other character, so the text ends there.
        ReadCase{"NulEndsTheName",
                 "H;\r\nA\0B;5\0"
                 "7;@"s,
                 "A", 5, "", 0},
        ReadCase{"NulCountsTowardsTheCut", "H;\r\nABCDEFGHIJKLM\0XYZ;1;@"s, "ABCDEFGHIJKLM", 1, "",
                 0}),
    [](const auto& c) { return c.param.label; });

TEST_F(HiScoreFile, RowsPastTheTenthAreReadButNeverShownOrSaved) {
  std::string bytes = "H;\r\n";
  // Twenty rows scoring 100 down to 81, so row 9 holds 91.
  for (int row = 0; row < 20; ++row)
    bytes += "R" + std::to_string(row) + ";" + std::to_string(100 - row) + ";\r\n";
  // The last row's "\r\n" gives way to the end marker.
  bytes.replace(bytes.size() - 2, 2, "@");
  spit("SCORE.DAT", bytes);
  ASSERT_EQ(read_file(), -1);
  EXPECT_EQ(name_of(9), "R9");
  EXPECT_EQ(hi_score[9], 91u);
  // Rows 10 to 14 hold what was read but are never converted; nothing beyond the table is stored.
  EXPECT_EQ(name_of(14), "R14");
  // Zero shows that the row's text was stored without being converted to a number.
  EXPECT_EQ(hi_score[10], 0u);
  ASSERT_TRUE(kirjoita("SCORE.DAT"));
  EXPECT_EQ(slurp("SCORE.DAT").find("R10"), std::string::npos);
}

struct FailCase {
  const char* label;
  std::string bytes;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.label; }

class HiScoreCountFailure : public HiScoreFile, public ::testing::WithParamInterface<FailCase> {};

// Running out of input anywhere ends in the same message, whichever part was missing.
TEST_P(HiScoreCountFailure, EndsWithTheCountMessage) {
  spit("SCORE.DAT", GetParam().bytes);
  ::testing::internal::CaptureStdout();
  const int status = read_file();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "Failed to load map: SCORE.DAT. (INFINITIVE LOOP)\n");
  // The program must be back in text mode when it ends, or the message would not be readable.
  EXPECT_EQ(pc::video_mode(), 3);
}

// Each input lacks something the reader looks for: the semicolon after the header, or the '@'.
// CutShort stops in the middle of a score.
INSTANTIATE_TEST_SUITE_P(Files, HiScoreCountFailure,
                         ::testing::Values(FailCase{"HeaderWithoutSemicolon",
                                                    std::string(1200, 'x')},
                                           FailCase{"NoEndMarker", "H;\r\nA;1;\r\nB;2;\r\n"},
                                           FailCase{"CutShort", "ONLY LOSERS CHEAT!;\r\nANNA;90"},
                                           FailCase{"Empty", ""}),
                         [](const auto& c) { return c.param.label; });

TEST_F(HiScoreFile, MissingFileEndsTheProgramWithItsMessage) {
  ::testing::internal::CaptureStdout();
  const int status = read_file();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR: File SCORE.DAT is missing!\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(pc::video_mode(), 3);
}

TEST_F(HiScoreFile, FailedReadPutsTheSystemKeyboardRoutineBack) {
  vanha_i9 = pc::getvect(9);
  // A copy of its own, so the comparison does not depend on what happens to vanha_i9 during the
  // read.
  const isr system_routine = vanha_i9;
  setvect(9, uusi_i9);
  ::testing::internal::CaptureStdout();
  // There is no SCORE.DAT in the folder, so this read fails.
  read_file();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(pc::getvect(9), system_routine);
}

// What a folder holds, by name, so that a stray temporary file shows.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A folder is listed in no particular order, and the tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

// A save by a plain user: 0 when it was refused, 1 when it went through.
int save_as_plain_user() {
  // The save runs under a plain user's rights, since file permissions would not stop a test run as
  // root.
  return testing::run_as_plain_user([] { return kirjoita("SCORE.DAT") ? 1 : 0; });
}

TEST_F(HiScoreFile, AFileThisUserMayNotWriteIsRefusedAndStaysAsItIs) {
  // The folder is the user's own, so only the file's bits stand in the way.
  spit("SCORE.DAT", kTenRows);
  testing::give_to_plain_user(dir_, fs::perms::owner_all);
  testing::give_to_plain_user("SCORE.DAT", fs::perms::owner_read | fs::perms::group_read);
  // The table now differs from the file, so a write that went through would show.
  set_row(0, "NEW", 99999);
  EXPECT_EQ(save_as_plain_user(), 0);
  EXPECT_EQ(slurp("SCORE.DAT"), kTenRows);
  EXPECT_EQ(fs::status("SCORE.DAT").permissions(), fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"SCORE.DAT"});
}

TEST_F(HiScoreFile, AFolderThisUserMayNotWriteIsRefusedAndTheFileStaysAsItIs) {
  spit("SCORE.DAT", kTenRows);
  testing::give_to_plain_user("SCORE.DAT", fs::perms::owner_read | fs::perms::owner_write);
  // The file itself stays writable, but nothing can be created beside it. The refusal shows that a
  // save needs to write to the folder and does not fall back to overwriting the file in place.
  testing::give_to_plain_user(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  set_row(0, "NEW", 99999);
  EXPECT_EQ(save_as_plain_user(), 0);
  EXPECT_EQ(slurp("SCORE.DAT"), kTenRows);
}

TEST_F(HiScoreFile, TheSavedFileKeepsThePermissionsAndTheOwnerOfTheOldOne) {
  spit("SCORE.DAT", kTenRows);
  // This is mode 0642, an unusual one. A newly created file would hardly get it by default, so it
  // must have been copied from the old file.
  const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                    fs::perms::others_write;
  testing::give_to_plain_user("SCORE.DAT", mode);
  struct stat before {};
  ASSERT_EQ(::stat("SCORE.DAT", &before), 0);
  set_row(0, "NEW", 99999);
  ASSERT_TRUE(kirjoita("SCORE.DAT"));
  // Makes sure that a save really took place, as an untouched file would pass the checks below.
  EXPECT_NE(slurp("SCORE.DAT"), kTenRows);
  EXPECT_EQ(fs::status("SCORE.DAT").permissions(), mode);
  struct stat after {};
  ASSERT_EQ(::stat("SCORE.DAT", &after), 0);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(HiScoreFile, ALinkedFileIsUpdatedWhereItLiesAndTheLinkStays) {
  // The link's own folder is read-only: the save can only succeed beside the file it points to.
  fs::create_directory("scores");
  spit("scores/table.dat", kTenRows);
  fs::create_symlink("scores/table.dat", "SCORE.DAT");
  testing::give_to_plain_user("scores/table.dat", fs::perms::owner_read | fs::perms::owner_write);
  testing::give_to_plain_user("scores", fs::perms::owner_all);
  // Done last, because the link could not be created by a plain user once the folder is read-only.
  testing::give_to_plain_user(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  set_row(0, "NEW", 99999);
  EXPECT_EQ(save_as_plain_user(), 1);
  EXPECT_TRUE(fs::is_symlink("SCORE.DAT"));
  EXPECT_EQ(fs::read_symlink("SCORE.DAT"), "scores/table.dat");
  // The header with its line break takes 21 characters and "NEW;99999;" another 10.
  EXPECT_EQ(slurp("scores/table.dat").substr(0, 31), "ONLY LOSERS CHEAT!;\r\nNEW;99999;");
  EXPECT_EQ(names_in("scores"), std::vector<std::string>{"table.dat"});
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"SCORE.DAT", "scores"}));
}

TEST_F(HiScoreFile, NothingPlantedBesideTheFileCatchesTheSave) {
  // A link where an older save kept its temporary file must not send the save elsewhere, and a
  // leftover file of that name is no business of this save.
  spit("SCORE.DAT", kTenRows);
  spit("victim", "precious");
  // A save that opened this fixed name for writing would follow the link and overwrite the file
  // behind it.
  fs::create_symlink("victim", "SCORE.DAT.new");
  spit("SCORE.DAT.tmp", "left over");
  set_row(0, "NEW", 99999);
  ASSERT_TRUE(kirjoita("SCORE.DAT"));
  EXPECT_EQ(slurp("victim"), "precious");
  EXPECT_EQ(fs::read_symlink("SCORE.DAT.new"), "victim");
  EXPECT_EQ(slurp("SCORE.DAT.tmp"), "left over");
  EXPECT_EQ(slurp("SCORE.DAT").substr(0, 31), "ONLY LOSERS CHEAT!;\r\nNEW;99999;");
  // The same four names as before, so the save's own temporary file is gone.
  EXPECT_EQ(names_in(dir_),
            (std::vector<std::string>{"SCORE.DAT", "SCORE.DAT.new", "SCORE.DAT.tmp", "victim"}));
}

TEST_F(HiScoreFile, ASaveThatRunsOutOfRoomLeavesTheOldFileAndNoTemporaryOne) {
  // A file size limit fails the writes as a full disk would.
  spit("SCORE.DAT", kTenRows);
  set_row(0, "NEW", 99999);
  // In a process of its own, because the limit and the ignored signal would otherwise stay in
  // force for the tests that follow.
  testing::Child child([] {
    // Going past the limit raises this signal, which by default kills the process. Ignored, it
    // makes the write return an error that the save can act on.
    std::signal(SIGXFSZ, SIG_IGN);
    // Sixteen bytes is less than the 19-character header line, so the save cannot fit.
    const rlimit small{16, 16};
    // Status 2 keeps a failed setup apart from a refused save, which gives 0.
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 2;
    return kirjoita("SCORE.DAT") ? 1 : 0;
  });
  EXPECT_EQ(child.wait(), 0);
  EXPECT_EQ(slurp("SCORE.DAT"), kTenRows);
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"SCORE.DAT"});
}

TEST_F(HiScoreFile, AFolderNamedLikeTheFileIsAFileThatCannotBeOpened) {
  // On Linux a folder can be opened for reading and only the reads then fail, so a successful open
  // alone does not prove that there is a file.
  fs::create_directories("SCORE.DAT/inside");
  ::testing::internal::CaptureStdout();
  const int status = read_file();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR: File SCORE.DAT is missing!\n");
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(kirjoita("SCORE.DAT"));
  EXPECT_TRUE(fs::is_directory("SCORE.DAT/inside"));
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"SCORE.DAT"});
}

}  // namespace
}  // namespace quellix
