// A submitted recording is played again and its result read off the game: the score the game
// wrote into its own table, never one the file or the sender claims; and every file that cannot
// be that, refused with its reason. The game runs once per process, on its globals, so each
// verification here runs as the server's do: in a child, the server program started again.
#include <gtest/gtest.h>

#include <filesystem>

#include "recorded_games.h"
#include "run_headless.h"
#include "sandbox.h"
#include "verify.h"

namespace quellix::scores {
namespace {

using testing::RecordedGame;

class Verify : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scored_ = new RecordedGame(testing::record_game(testing::kScoredGame));
    quit_ = new RecordedGame(testing::record_game(testing::kQuitBeforeTheEnd));
  }
  static void TearDownTestSuite() {
    delete scored_;
    delete quit_;
  }
  VerifyOptions options() const {
    VerifyOptions o;
    o.data_folder = testing::data_folder();
    return o;
  }
  static Verdict verify_recording(std::string_view bytes, const VerifyOptions& o,
                                  unsigned cpu_seconds = 60) {
    SandboxOptions sandbox;
    sandbox.program = QUELLIX_SCORES;
    sandbox.verify = o;
    sandbox.cpu_seconds = cpu_seconds;
    return verify_in_child(bytes, sandbox);
  }
  static RecordedGame* scored_;
  static RecordedGame* quit_;
};
RecordedGame* Verify::scored_ = nullptr;
RecordedGame* Verify::quit_ = nullptr;

TEST_F(Verify, TheScoreIsTheOneTheGameWroteIntoItsTable) {
  const std::string written = testing::score_in_table(scored_->score_dat, "ACE");
  ASSERT_FALSE(written.empty()) << scored_->score_dat;
  const Verdict v = verify_recording(scored_->recording, options());
  ASSERT_TRUE(v.accepted) << v.reason;
  EXPECT_EQ(std::to_string(v.score), written);
  EXPECT_GT(v.score, 0);
  EXPECT_EQ(v.level, 1);
  // The game lasts from the start until its clock ran out: the level's two minutes, and the
  // title screen before them.
  EXPECT_GT(v.length_ms, 118000);
  EXPECT_LT(v.length_ms, 125000);
}

TEST_F(Verify, AGameThatNeverEndedIsRefused) {
  const Verdict v = verify_recording(quit_->recording, options());
  EXPECT_FALSE(v.accepted);
  EXPECT_NE(v.reason.find("does not end in a finished game"), std::string::npos) << v.reason;
}

TEST_F(Verify, ARecordingLongerThanTheBudgetIsRefusedBeforeItRuns) {
  VerifyOptions o = options();
  o.budget_us = 60 * 1000000ULL;  // the scored game runs for over two minutes
  const Verdict v = verify_recording(scored_->recording, o);
  EXPECT_FALSE(v.accepted);
  EXPECT_NE(v.reason.find("longer than this server replays (60.0 s)"), std::string::npos)
      << v.reason;
}

TEST_F(Verify, AReplayPastItsCpuTimeIsStoppedAndRefused) {
  // The game over, then twenty minutes in the hi-score entry, whose loop never waits: the
  // dearest game time there is, several seconds of CPU to replay.
  const RecordedGame dear = testing::record_game(
      "wait 500\nmouse 160 100\nclick left\nmouse 68 98\nclick left\nwait 125000\n"
      "wait 1200000\n");
  const Verdict v = verify_recording(dear.recording, options(), 1);
  EXPECT_FALSE(v.accepted);
  EXPECT_NE(v.reason.find("more CPU time than the server allows (1 s)"), std::string::npos)
      << v.reason;
  // Stopped at its limit, not at its end.
  EXPECT_GE(v.cpu_ms, 900);
  EXPECT_LT(v.cpu_ms, 2500);
}

TEST_F(Verify, ARecordingThatUnpacksPastItsMemoryIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under AddressSanitizer the replay has no memory limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "under AddressSanitizer the replay has no memory limit";
#endif
#endif
  // Well-formed events, a key byte again and again, packed a thousand to one: a file of a few
  // hundred kilobytes that asks for 160 MB once unpacked, past a limit of 96 MB. The reader
  // unpacks as it checks, in room of its own size, and refuses such a flood of input in one call
  // before the replay could ask for the memory.
  std::string keys;
  keys.reserve(160u << 20);
  while (keys.size() < (160u << 20)) keys += "\x05\x1e";
  const std::string bomb = testing::with_events(scored_->recording, keys);
  keys = std::string();
  ASSERT_LT(bomb.size(), 1u << 20);
  SandboxOptions sandbox;
  sandbox.program = QUELLIX_SCORES;
  sandbox.verify = options();
  sandbox.memory_bytes = 96ULL << 20;
  const Verdict v = verify_in_child(bomb, sandbox);
  EXPECT_FALSE(v.accepted);
  EXPECT_NE(v.reason.find("delivers too much at once"), std::string::npos) << v.reason;
  EXPECT_LT(v.max_rss_kb, 96 * 1024);
}

TEST_F(Verify, ForgedInputNeverGivesTheClaimedScore) {
  const Verdict honest = verify_recording(scored_->recording, options());
  ASSERT_TRUE(honest.accepted) << honest.reason;
  struct Forgery {
    const char* what;
    std::function<bool(replay::Decoded&)> change;
  };
  const Forgery forgeries[] = {
      {"the wall started elsewhere",
       [](replay::Decoded& e) {
         if (e.event == replay::Event::kMouse && e.x < 600)
           e.x = static_cast<std::uint16_t>(e.x + 40);
         return true;
       }},
      {"a click left out",
       [n = 0](replay::Decoded& e) mutable {
         // The second press is the one that starts the wall.
         if (e.event == replay::Event::kMouse && (e.buttons & 1) && ++n == 2) e.buttons = 0;
         return true;
       }},
  };
  for (const Forgery& f : forgeries) {
    const std::string forged = testing::rewrite_events(scored_->recording, f.change);
    ASSERT_NE(forged, scored_->recording) << f.what;
    const Verdict v = verify_recording(forged, options());
    if (v.accepted) {
      EXPECT_NE(v.score, honest.score) << f.what;
    } else {
      EXPECT_FALSE(v.reason.empty()) << f.what;
    }
  }
}

TEST_F(Verify, AnUnchangedRewriteStillVerifies) {
  // The forgeries above are told apart by their input alone: the same events written again
  // give the same verdict.
  const std::string same =
      testing::rewrite_events(scored_->recording, [](replay::Decoded&) { return true; });
  const Verdict v = verify_recording(same, options());
  ASSERT_TRUE(v.accepted) << v.reason;
  EXPECT_EQ(v.score, verify_recording(scored_->recording, options()).score);
}

TEST_F(Verify, FilesThatAreNoRecordingOfThisGameAreRefusedWithTheirReason) {
  const std::string& good = scored_->recording;
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const std::string events = testing::events_of(good);
  const Case cases[] = {
      {"empty", "", "not a Quellix recording"},
      {"foreign", "\x89PNG\r\n\x1a\n" + std::string(200, 'x'), "not a Quellix recording"},
      {"cut in its header", good.substr(0, 20), "truncated"},
      {"cut in its events", good.substr(0, good.size() - 40), "truncated"},
      {"a byte changed in its header",
       [&] {
         std::string b = good;
         b[12] = static_cast<char>(b[12] ^ 1);
         return b;
       }(),
       "damaged"},
      {"events after its end", testing::with_events(good, events + events), "damaged"},
      {"an event taken out", testing::with_events(good, events.substr(0, 3) + events.substr(5)),
       ""},
  };
  for (const Case& c : cases) {
    const Verdict v = verify_recording(c.bytes, options());
    EXPECT_FALSE(v.accepted) << c.what;
    EXPECT_FALSE(v.reason.empty()) << c.what;
    EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": " << v.reason;
    EXPECT_FALSE(v.server_side) << c.what;
  }
}

TEST_F(Verify, ARecordingOfOtherPicturesIsRefused) {
  quellix::testing::TempDir other;
  quellix::testing::copy_game_data(testing::data_folder(), other.path());
  std::string bg = quellix::testing::read_file(other / "bg2.pcx");
  bg[bg.size() / 2] = static_cast<char>(bg[bg.size() / 2] ^ 0x55);
  quellix::testing::write_file(other / "bg2.pcx", bg);
  VerifyOptions o = options();
  o.data_folder = other.path();
  const Verdict v = verify_recording(scored_->recording, o);
  EXPECT_FALSE(v.accepted);
  EXPECT_NE(v.reason.find("recorded with another bg2.pcx"), std::string::npos) << v.reason;
}

TEST_F(Verify, ARecordingThatGoesOutOfStepIsRefused) {
  // One more answer of the clock at the start: the game asks in another order than the file.
  const std::string events = testing::events_of(scored_->recording);
  int polls = 0;
  const std::string shifted = testing::rewrite_events(scored_->recording, [&](replay::Decoded& e) {
    // A poll turned into an idle pass part way through the game.
    if (e.event == replay::Event::kPoll && ++polls == 500) e.event = replay::Event::kIdle;
    return true;
  });
  const Verdict v = verify_recording(shifted, options());
  EXPECT_FALSE(v.accepted);
  EXPECT_NE(v.reason.find("went out of step"), std::string::npos) << v.reason;
}

}  // namespace
}  // namespace quellix::scores
