// Entering a name for a new hi-score.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_state.h"
#include "other_process.h"
#include "peli.h"

namespace quellix {
namespace {

namespace fs = std::filesystem;
using testing::FakeHost;

// Runs the name entry tallenna() against a scripted keyboard. A test sets score and queues key
// events on the fake host, then calls tallenna(), which meets those events as the fake clock
// advances and returns when the entry ends. Events must therefore be queued before the call, and
// the script has to end in Enter or ESC. The outcome is read from the global tables hi_name and
// hi_score, and from SCORE.DAT in a temporary folder that is made the current one.
constexpr std::uint8_t kEsc = 1, kBackspace = 14, kEnter = 28, kSpace = 57, kA = 30, kB = 48,
                       kQ = 16, kLeftShift = 42, kOne = 2;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string name_of(int row) { return reinterpret_cast<const char*>(hi_name[row]); }

class HiScoreEntry : public ::testing::Test {
 protected:
  HiScoreEntry() {
    // The process number and the test name keep test runs that go on at the same time out of each
    // other's folders.
    dir_ = fs::temp_directory_path() /
           ("quellix-entry-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
    // A table of 1000, 900, ... 100, named R0 .. R9.
    for (int row = 0; row < 10; ++row) {
      const std::string name = "R" + std::to_string(row);
      std::strcpy(reinterpret_cast<char*>(hi_name[row]), name.c_str());
      hi_score[row] = static_cast<std::uint32_t>(1000 - 100 * row);
    }
    // The old routine has to be saved before the new one is installed, because a failed save puts
    // back what vanha_i9 holds.
    vanha_i9 = pc::getvect(9);
    setvect(9, uusi_i9);
  }
  ~HiScoreEntry() override {
    // Leave the folder before deleting it, so that the next test does not start in a folder that
    // is gone.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  // Presses and releases a key at a moment of the entry.
  void tap(std::uint64_t at_ms, std::uint8_t code) {
    // The host counts in microseconds. The key stays down for 5 ms.
    game_.host.at(at_ms * 1000, [code] { FakeHost::key_down(code); });
    game_.host.at(at_ms * 1000 + 5000, [code] { FakeHost::key_up(code); });
  }
  // Several keys going down at one moment, then all released.
  void chord(std::uint64_t at_ms, std::vector<std::uint8_t> codes) {
    // The codes are copied into both events, which run long after this call has returned.
    game_.host.at(at_ms * 1000, [codes] {
      for (auto c : codes) FakeHost::key_down(c);
    });
    game_.host.at(at_ms * 1000 + 5000, [codes] {
      for (auto c : codes) FakeHost::key_up(c);
    });
  }
  // Types letters one at a time, 20 ms apart, from at_ms on; returns the moment after.
  std::uint64_t type(std::uint64_t at_ms, const std::vector<std::uint8_t>& codes) {
    for (auto c : codes) {
      // With 20 ms between keys and 5 ms down, each key is up for 15 ms before the next one, so no
      // two are down together.
      tap(at_ms, c);
      at_ms += 20;
    }
    return at_ms;
  }

  testing::GameTest game_;
  fs::path dir_;
  fs::path old_;
};

TEST_F(HiScoreEntry, EqualScoreGoesAboveAndTheTenthRowDropsOut) {
  // This equals the score of R5. The new row takes index 5, R5 to R8 move down by one and R9 is
  // lost.
  score = 500;
  type(10, {kA, kB});
  tap(100, kEnter);
  tallenna();
  EXPECT_EQ(name_of(5), "AB");
  EXPECT_EQ(hi_score[5], 500u);
  EXPECT_EQ(name_of(6), "R5");
  EXPECT_EQ(hi_score[6], 500u);
  EXPECT_EQ(name_of(9), "R8");
  EXPECT_EQ(hi_score[9], 200u);
  const std::string saved = slurp("SCORE.DAT");
  EXPECT_NE(saved.find("\r\nR4;600;\r\nAB;500;\r\nR5;500;\r\n"), std::string::npos) << saved;
  // The last row ends in '@' instead of a line break.
  EXPECT_EQ(saved.substr(saved.size() - 8), "R8;200;@");
}

TEST_F(HiScoreEntry, ScoreEqualToTheTenthEntersAtPlaceTen) {
  // Equal to R9's score, the lowest one that still enters the table. The new row replaces R9 and
  // nothing else moves.
  score = 100;
  tap(10, kA);
  tap(50, kEnter);
  tallenna();
  EXPECT_EQ(name_of(9), "A");
  EXPECT_EQ(name_of(8), "R8");
}

TEST_F(HiScoreEntry, SpaceAloneDoesNotEndTheFirstWaitButIsTypedLastWithTheNextKey) {
  score = 2000;
  // Space stays down until after A has gone down at 60 ms. The pass that sees both takes A first,
  // hence "A " and not " A".
  game_.host.at(10000, [] { FakeHost::key_down(kSpace); });
  game_.host.at(60000, [] { FakeHost::key_down(kA); });
  game_.host.at(70000, [] {
    FakeHost::key_up(kA);
    FakeHost::key_up(kSpace);
  });
  tap(100, kEnter);
  tallenna();
  EXPECT_EQ(name_of(0), "A ");
}

TEST_F(HiScoreEntry, ShiftEndsTheFirstWaitAndTypesNothing) {
  score = 2000;
  // Shift counts as a key for the first wait but adds no character, so Enter finds an empty name.
  tap(10, kLeftShift);
  tap(50, kEnter);
  tallenna();
  EXPECT_EQ(name_of(0), "(anom)");
}

TEST_F(HiScoreEntry, BackspaceOnAnEmptyNameChangesNothing) {
  score = 2000;
  tap(10, kBackspace);
  // Q is typed and removed again, then 1 is typed. The earlier Backspace must not have left a
  // negative length behind, which would put the 1 in the wrong place.
  const auto next = type(40, {kQ, kBackspace, kOne});
  tap(next + 20, kEnter);
  tallenna();
  EXPECT_EQ(name_of(0), "1");
}

TEST_F(HiScoreEntry, BackspaceAndALetterInOnePassReplaceTheLastCharacter) {
  score = 2000;
  const auto next = type(10, {kA, kA});
  // Backspace is handled before the letter: AA becomes A and then AB. The other way round the
  // result would be AA.
  chord(next + 10, {kBackspace, kB});
  tap(next + 60, kEnter);
  tallenna();
  EXPECT_EQ(name_of(0), "AB");
}

TEST_F(HiScoreEntry, TwelveCharactersOneAtATime) {
  score = 2000;
  // Fifteen keys are sent and the last three are dropped.
  const auto next = type(10, std::vector<std::uint8_t>(15, kQ));
  tap(next + 20, kEnter);
  tallenna();
  EXPECT_EQ(name_of(0), std::string(12, 'Q'));
}

TEST_F(HiScoreEntry, SimultaneousKeysNeverGoPastFourteenCharacters) {
  score = 2000;
  const auto next = type(10, std::vector<std::uint8_t>(11, kQ));
  // Eleven typed; one pass with ten letters down at once may not run past the row's 14.
  chord(next + 10, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  tap(next + 60, kEnter);
  tallenna();
  // The limit of twelve does not hold inside one pass. Eleven characters plus 1, 2 and 3 make 14,
  // where the row's own limit stops the rest.
  EXPECT_EQ(name_of(0), std::string(11, 'Q') + "123");
}

TEST_F(HiScoreEntry, EnterWithAnEmptyNameSavesAnonymous) {
  score = 2000;
  tap(10, kEnter);
  tallenna();
  EXPECT_EQ(name_of(0), "(anom)");
  EXPECT_NE(slurp("SCORE.DAT").find("\r\n(anom);2000;\r\n"), std::string::npos);
}

TEST_F(HiScoreEntry, EscAndEnterInOnePassSave) {
  score = 2000;
  tap(10, kA);
  // Enter wins over ESC when both are down in the same pass.
  chord(50, {kEsc, kEnter});
  tallenna();
  EXPECT_EQ(name_of(0), "A");
  EXPECT_TRUE(fs::exists("SCORE.DAT"));
}

TEST_F(HiScoreEntry, EscLeavesTheTableAsItWasAndWritesNothing) {
  // This score would rank at index 5, between 600 and 500, so a row inserted before ESC and left
  // there would show.
  score = 550;
  tap(10, kA);
  tap(50, kEsc);
  tallenna();
  for (int row = 0; row < 10; ++row) {
    EXPECT_EQ(name_of(row), "R" + std::to_string(row));
    EXPECT_EQ(hi_score[row], static_cast<std::uint32_t>(1000 - 100 * row));
  }
  EXPECT_FALSE(fs::exists("SCORE.DAT"));
  // ESC goes up at 55 ms. Returning earlier would leave it marked as down for whatever reads the
  // keys next.
  EXPECT_EQ(napit[kEsc], 0) << "the entry waits for ESC to be released";
}

TEST_F(HiScoreEntry, HeldKeyTypesAgainAtEachRepeat) {
  score = 2000;
  // Down, two automatic repeats, up.
  game_.host.at(10000, [] { FakeHost::key_down(kA); });
  // There is no release in between: each further key-down event types once more.
  game_.host.at(40000, [] { FakeHost::key_down(kA); });
  game_.host.at(70000, [] { FakeHost::key_down(kA); });
  game_.host.at(80000, [] { FakeHost::key_up(kA); });
  tap(120, kEnter);
  tallenna();
  EXPECT_EQ(name_of(0), "AAA");
}

TEST_F(HiScoreEntry, TwoGamesThatSaveOneAfterTheOtherKeepBothEntries) {
  // Both games read the table at their start; the second to save must not drop the first's.
  ASSERT_TRUE(kirjoita("SCORE.DAT"));
  testing::Signal read_a, read_b, go_a, go_b;
  auto game = [this](testing::Signal& read, testing::Signal& go, testing::Signal& other_read,
                     testing::Signal& other_go, std::uint32_t points, std::uint8_t letter) {
    // The points and the letter are copied because they are parameters that end with the outer
    // call. The signals belong to the test and outlive both children.
    return [&, this, points, letter] {
      // Each game gives on its read signal and waits on its go signal, and leaves the other game's
      // pair alone.
      read.be_giver();
      go.be_waiter();
      other_read.leave();
      other_go.leave();
      testing::reset_game_state();
      avaa("SCORE.DAT");
      read.give();
      // A separate status tells a broken signal from a save that ended the program.
      if (!go.wait()) return 3;
      score = points;
      type(10, {letter, letter, letter});
      tap(200, kEnter);
      tallenna();
      return 0;
    };
  };
  testing::Child a(game(read_a, go_a, read_b, go_b, 950, kA));
  testing::Child b(game(read_b, go_b, read_a, go_a, 850, kB));
  // The parent takes the opposite ends: it waits for both reads and gives both starts.
  read_a.be_waiter();
  read_b.be_waiter();
  go_a.be_giver();
  go_b.be_giver();
  // Both games must hold the old table before either one saves. Otherwise the second would simply
  // read the first one's entry from the file.
  ASSERT_TRUE(read_a.wait());
  ASSERT_TRUE(read_b.wait());
  go_a.give();
  EXPECT_EQ(a.wait(), 0);
  go_b.give();
  EXPECT_EQ(b.wait(), 0);
  // 950 goes below R0 and 850 below R1, which pushes R8 and R9 out.
  EXPECT_EQ(slurp("SCORE.DAT"),
            "ONLY LOSERS CHEAT!;\r\nR0;1000;\r\nAAA;950;\r\nR1;900;\r\nBBB;850;\r\nR2;800;\r\n"
            "R3;700;\r\nR4;600;\r\nR5;500;\r\nR6;400;\r\nR7;300;@");
}

TEST_F(HiScoreEntry, AFailedSaveRestoresTheKeyboardWaitsForAKeyAndEnds) {
  // A folder where the file should be: no file to open for writing.
  fs::create_directories("SCORE.DAT/keep");
  score = 2000;
  tap(10, kEnter);
  // A key for the system's getch, once the system routine is back.
  game_.host.at(200000, [] { FakeHost::key_down(kA); });
  ::testing::internal::CaptureStdout();
  // Stays at -1 if tallenna() returns instead of ending the program.
  int status = -1;
  try {
    tallenna();
  } catch (const pc::ProgramEnd& end) {
    status = end.status;
  }
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "Not able to write HI-SCORE. Disk write-protected?\n");
  EXPECT_EQ(pc::getvect(9), vanha_i9);
  EXPECT_EQ(pc::video_mode(), 3);
  EXPECT_GE(game_.host.now_us(), 200000u) << "the program waited for the key";
  // That key was the answer: the desktop closes on it, without waiting for a second one.
  EXPECT_TRUE(pc::console_answered());
  EXPECT_TRUE(fs::is_directory("SCORE.DAT/keep"));
}

TEST_F(HiScoreEntry, PanelTableAndNameFieldAreDrawnInTheirPlaces) {
  // Every glyph cell of this sheet is colour 7, so drawn text shows as 7s; the playfield picture
  // is colour 99, so the name field's restore from buffer 1 shows too.
  std::memset(kuva[0], 7, 64000);
  std::memset(kuva[1], 99, 64000);
  // Each source has its own value: 7 from the sheet, 99 from buffer 1, 50 for screen pixels left
  // alone and 0 for the black panel.
  std::memset(pixel, 50, 64000);
  score = 2000;
  tap(10, kA);
  tap(60, kEnter);
  tallenna();
  EXPECT_EQ(pixel[149 * 320 + 65], 0) << "the black panel's corner";
  EXPECT_EQ(pixel[149 * 320 + 64], 50) << "left of the panel";
  EXPECT_EQ(pixel[150 * 320 + 100], 50) << "below the panel";
  EXPECT_EQ(pixel[149 * 320 + 280], 50) << "right of the panel";
  EXPECT_EQ(pixel[55 * 320 + 70], 7) << "the place number of row 2";
  EXPECT_EQ(pixel[55 * 320 + 185], 7) << "the score of row 2";
  EXPECT_EQ(pixel[54 * 320 + 180], 99) << "the name field of the new row, restored from buffer 1";
  EXPECT_EQ(pixel[54 * 320 + 181], 0) << "just right of the name field";
}

}  // namespace
}  // namespace quellix
