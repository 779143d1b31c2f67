// Recordings that cannot be replayed as they are: cut short, damaged, of another format
// version, of another program, or made with other pictures. Each is refused before the game
// runs, with one line naming the file and what is wrong, and exit status 2; the folder's own
// SCORE.DAT stays as it was.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <string>

#include <signal.h>

#include "desktop_process.h"
#include "header.h"
#include "recording_file.h"
#include "run_headless.h"

namespace quellix::testing {
namespace {

const std::filesystem::path kProgram = QUELLIX_HEADLESS;
const std::filesystem::path kDataDir = QUELLIX_DATA_DIR;

constexpr const char* kScript = "wait 500\nmouse 160 100\nclick left\nwait 1000\n";
constexpr const char* kPlayersTable =
    "ONLY LOSERS CHEAT!;\r\nME;5;\r\n;0;\r\n;0;\r\n;0;\r\n;0;\r\n;0;\r\n;0;\r\n;0;\r\n;0;\r\n;0;@";

// A recording of its own, made in a folder with the game's files.
struct Fixture {
  TempDir dir;
  std::string recording;
  std::size_t header_bytes = 0;  // where the compressed stream starts

  Fixture() {
    copy_game_data(kDataDir, dir.path());
    write_file(dir / "script.txt", kScript);
    const ProgramRun run =
        run_program(kProgram, {"--record", "good.qrec", "script.txt"}, dir.path());
    if (run.status != 0) throw std::runtime_error("the recording failed: " + run.err);
    recording = read_file(dir / "good.qrec");
    header_bytes = replay::decode_header(recording).length;
    write_file(dir / "SCORE.DAT", kPlayersTable);
  }
};

// A recording whose header is sound and whose compressed stream unpacks to events.
std::string with_events(const std::string& recording, std::size_t header_bytes,
                        const std::string& events) {
  uLongf size = compressBound(events.size());
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(events.data()), events.size());
  packed.resize(size);
  return recording.substr(0, header_bytes) + packed;
}

struct Case {
  const char* what;
  std::function<std::string(const Fixture&)> damage;  // the file to replay
  const char* message;                                // what the line must say
};

std::string flipped(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
  return bytes;
}

const Case kCases[] = {
    {"an empty file", [](const Fixture&) { return std::string(); }, "not a Quellix recording"},
    {"a script instead", [](const Fixture&) { return std::string(kScript); },
     "not a Quellix recording"},
    {"cut inside the magic", [](const Fixture& f) { return f.recording.substr(0, 5); },
     "truncated: it ends inside its header"},
    {"cut inside the header", [](const Fixture& f) { return f.recording.substr(0, 30); },
     "truncated: it ends inside its header"},
    {"cut inside the recorded SCORE.DAT",
     [](const Fixture& f) { return f.recording.substr(0, 60); },
     "truncated: it ends inside its header"},
    {"cut after the header", [](const Fixture& f) { return f.recording.substr(0, f.header_bytes); },
     "truncated: its recorded input is missing"},
    {"cut before its first whole event",
     [](const Fixture& f) { return f.recording.substr(0, f.header_bytes + 2); },
     "truncated: its recorded input stops short"},
    {"a flipped byte in the magic", [](const Fixture& f) { return flipped(f.recording, 2); },
     "not a Quellix recording"},
    {"a flipped byte in the start time", [](const Fixture& f) { return flipped(f.recording, 11); },
     "damaged: its header does not match its checksum"},
    {"a flipped byte in a picture's size",
     [](const Fixture& f) { return flipped(f.recording, 20); },
     "damaged: its header does not match its checksum"},
    {"a flipped byte in the recorded SCORE.DAT",
     [](const Fixture& f) { return flipped(f.recording, 50); },
     "damaged: its header does not match its checksum"},
    {"a flipped byte in the stream",
     [](const Fixture& f) { return flipped(f.recording, f.header_bytes + 10); },
     "damaged: its recorded input does not unpack"},
    {"a flipped byte in the stream's own checksum",
     [](const Fixture& f) { return flipped(f.recording, f.recording.size() - 1); },
     "damaged: its recorded input does not unpack"},
    {"bytes after the stream", [](const Fixture& f) { return f.recording + "tail"; },
     "damaged: 4 stray bytes after its recorded input"},
    {"a later format version",
     [](const Fixture& f) {
       std::string bytes = f.recording;
       bytes[8] = 2;
       return bytes;
     },
     "recording format version 2, this program reads version 1"},
    {"an unknown event",
     [](const Fixture& f) { return with_events(f.recording, f.header_bytes, "\x02\x04\x63\x08"); },
     "damaged: its recorded input is malformed at byte 2 of the stream"},
    {"a mouse beyond the driver's range",
     [](const Fixture& f) {
       return with_events(f.recording, f.header_bytes, std::string("\x06\x00\x80\x05\x00\x08", 6));
     },
     "damaged: its recorded input is malformed at byte 0 of the stream"},
    {"a clock before the start",
     [](const Fixture& f) { return with_events(f.recording, f.header_bytes, "\x01\x03\x08"); },
     "damaged: its recorded input is malformed at byte 0 of the stream"},
    {"events after the run's end",
     [](const Fixture& f) { return with_events(f.recording, f.header_bytes, "\x08\x01\x02"); },
     "damaged: its recorded input goes on after the run's end"},
    {"no end of the run",
     [](const Fixture& f) {
       return with_events(f.recording, f.header_bytes, std::string("\x02\x04\x01\x00", 4));
     },
     "truncated: its recorded input stops before the run's end"},
};

TEST(HeadlessReplayRefusal, EveryDamagedRecordingIsRefusedBeforeTheGameRuns) {
  const Fixture fixture;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    write_file(fixture.dir / "bad.qrec", c.damage(fixture));
    const ProgramRun run = run_program(
        kProgram, {"--replay", "bad.qrec", "--out", "out", "--shot-at", "0", "shot.png"},
        fixture.dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string("quellix-headless: bad.qrec: ") + c.message + "\n");
    // Nothing ran: no start-up notice, no picture, no table written anywhere.
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(fixture.dir / "shot.png"));
    EXPECT_FALSE(std::filesystem::exists(fixture.dir / "out"));
    EXPECT_EQ(read_file(fixture.dir / "SCORE.DAT"), kPlayersTable);
  }
  // The undamaged recording itself plays.
  const ProgramRun good = run_program(kProgram, {"--replay", "good.qrec"}, fixture.dir.path());
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(read_file(fixture.dir / "SCORE.DAT"), kPlayersTable);
}

TEST(HeadlessReplayRefusal, ARecordingMadeWithOtherPicturesIsRefused) {
  const Fixture fixture;
  for (const char* picture : {"pics2.pcx", "bg2.pcx"}) {
    SCOPED_TRACE(picture);
    const std::filesystem::path file = fixture.dir / picture;
    const std::string original = read_file(file);
    write_file(file, flipped(original, original.size() / 2));
    const ProgramRun run = run_program(kProgram, {"--replay", "good.qrec"}, fixture.dir.path());
    write_file(file, original);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(
        run.err.rfind(
            std::string("quellix-headless: good.qrec: recorded with another ") + picture + " (", 0),
        0u)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(read_file(fixture.dir / "SCORE.DAT"), kPlayersTable);
  }
  std::filesystem::remove(fixture.dir / "bg2.pcx");
  const ProgramRun missing = run_program(kProgram, {"--replay", "good.qrec"}, fixture.dir.path());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("recorded with another bg2.pcx"), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("than the one here (none)"), std::string::npos) << missing.err;

  const ProgramRun absent = run_program(kProgram, {"--replay", "nowhere.qrec"}, fixture.dir.path());
  EXPECT_EQ(absent.status, 2);
  EXPECT_EQ(absent.err, "quellix-headless: nowhere.qrec: cannot be read\n");

  std::filesystem::create_directories(fixture.dir / "folder.qrec" / "inside");
  const ProgramRun folder = run_program(kProgram, {"--replay", "folder.qrec"}, fixture.dir.path());
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err, "quellix-headless: folder.qrec: cannot be read\n");
}

// A file that stops short, as a crash or a kill leaves it, replays up to its last whole event,
// with status 0 and a line that says it was cut off; what it shows until then is what the whole
// recording shows.
TEST(HeadlessReplayCutOff, ACutOffRecordingReplaysAsFarAsItGoes) {
  const Fixture fixture;
  // The recorder hands the file everything at least once a second of play: a zlib sync flush,
  // which ends on an empty stored block (00 00 ff ff). A kill just after the first leaves a
  // second of the run.
  const std::size_t flush =
      fixture.recording.find(std::string("\x00\x00\xff\xff", 4), fixture.header_bytes);
  ASSERT_NE(flush, std::string::npos);
  struct Cut {
    const char* what;
    std::size_t keep;  // bytes of the file kept
    long at_least_ms;  // where it must still reach
    long before_ms;    // and where it cannot
  };
  for (const Cut cut :
       {Cut{"cut just after its first flush", flush + 4, 1000, 1500},
        Cut{"its last byte missing", fixture.recording.size() - 1, 1500, 1000000}}) {
    SCOPED_TRACE(cut.what);
    write_file(fixture.dir / "cut.qrec", fixture.recording.substr(0, cut.keep));
    const ProgramRun run = run_program(kProgram, {"--replay", "cut.qrec"}, fixture.dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string prefix =
        "quellix-headless: cut.qrec: cut off: the file stops short at machine time ";
    ASSERT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    const long cut_ms = std::stol(run.err.substr(prefix.size()));
    EXPECT_GE(cut_ms, cut.at_least_ms);
    EXPECT_LT(cut_ms, cut.before_ms);
    // Before the cut it shows what the whole recording shows.
    const std::string at = std::to_string(cut_ms - 10);
    const ProgramRun whole = run_program(
        kProgram, {"--replay", "good.qrec", "--shot-at", at, "whole.png"}, fixture.dir.path());
    const ProgramRun part = run_program(
        kProgram, {"--replay", "cut.qrec", "--shot-at", at, "part.png"}, fixture.dir.path());
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(part.status, 0) << part.err;
    EXPECT_EQ(read_file(fixture.dir / "part.png"), read_file(fixture.dir / "whole.png"));
    // After it there is nothing to show.
    const ProgramRun past = run_program(
        kProgram, {"--replay", "cut.qrec", "--shot-at", std::to_string(cut_ms + 1), "past.png"},
        fixture.dir.path());
    EXPECT_EQ(past.status, 3) << past.err;
    EXPECT_NE(past.err.find("the recording ends at"), std::string::npos) << past.err;
  }
}

std::string varint(std::uint64_t value) {
  std::string out;
  for (; value >= 0x80; value >>= 7) out.push_back(static_cast<char>((value & 0x7F) | 0x80));
  out.push_back(static_cast<char>(value));
  return out;
}

// A recording run killed on the spot (SIGKILL: nothing of the program runs after it) leaves a
// file that replays up to at most a second before the kill.
TEST(HeadlessReplayCutOff, ARecordingRunKilledAfterSomeSecondsReplaysToItsLastSecond) {
  const Fixture fixture;
  // Hours of play, far more than the program gets through before the kill.
  write_file(fixture.dir / "long.txt", "wait 500\nmouse 160 100\nclick left\nwait 36000000\n");
  const std::filesystem::path file = fixture.dir / "killed.qrec";
  pid_t run = spawn({kProgram.string(), "--record", file.string(), "long.txt"}, fixture.dir.path());
  // Some seconds of play are in the file: the header and a few flushes.
  ASSERT_TRUE(eventually(
      [&] {
        std::error_code ec;
        return std::filesystem::file_size(file, ec) > fixture.header_bytes + 400 && !ec;
      },
      60000));
  kill(run, SIGKILL);
  EXPECT_EQ(wait_for(run), 128 + SIGKILL);

  const ProgramRun replayed =
      run_program(kProgram, {"--replay", "killed.qrec", "--out", "out"}, fixture.dir.path());
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  const std::string prefix =
      "quellix-headless: killed.qrec: cut off: the file stops short at machine time ";
  ASSERT_EQ(replayed.err.rfind(prefix, 0), 0u) << replayed.err;
  EXPECT_GE(std::stol(replayed.err.substr(prefix.size())), 2000);
  // The game in it was played from the recorded table, which stays as it was here.
  EXPECT_EQ(read_file(fixture.dir / "SCORE.DAT"), kPlayersTable);
}

// The clock of the calls is kept in the header's unit, a millisecond for a window's recording;
// a year is a year in it too. A recording that reads is one that its replay can record again:
// one that replays at all, replays again from its recording.
TEST(HeadlessReplayClocks, TheYearLimitIsTheSameForReadingAndForRecordingAgain) {
  const Fixture fixture;
  replay::Header header = *replay::decode_header(fixture.recording).header;
  header.call_clock_us = 1000;
  const std::string head = replay::encode_header(header);
  const std::uint64_t year_ms = replay::kYearUs / 1000;
  for (const std::uint64_t ms : {year_ms, year_ms + 1}) {
    SCOPED_TRACE(ms);
    // The game's first poll returns at ms, and the host ends the run at its next call.
    const std::string events = "\x02" + varint(ms * 2) + std::string("\x07\x00\x00", 3);
    write_file(
        fixture.dir / "long.qrec",
        with_events(head + fixture.recording.substr(fixture.header_bytes), head.size(), events));
    const ProgramRun run = run_program(
        kProgram, {"--replay", "long.qrec", "--record", "again.qrec"}, fixture.dir.path());
    if (ms > year_ms) {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err,
                "quellix-headless: long.qrec: damaged: its recorded input is malformed at "
                "byte 0 of the stream\n");
      continue;
    }
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const ProgramRun again = run_program(kProgram, {"--replay", "again.qrec"}, fixture.dir.path());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
  }
}

// A replay that the game leaves and a replay the host cuts short end with statuses of their own,
// so that a script can tell another build of the game from a picture asked of a moment too late.
TEST(HeadlessReplayStatus, OutOfStepAndStoppedByTheHostDiffer) {
  const Fixture fixture;
  // The game's first call is a poll; this recording ends the run before any.
  write_file(fixture.dir / "other.qrec",
             with_events(fixture.recording, fixture.header_bytes, "\x08"));
  const ProgramRun lost = run_program(kProgram, {"--replay", "other.qrec"}, fixture.dir.path());
  EXPECT_EQ(lost.status, 4) << lost.err;
  EXPECT_NE(lost.err.find("other.qrec: the replay went out of step: at machine time 0 ms the "
                          "program made a poll where its recording has the program's end"),
            std::string::npos)
      << lost.err;

  const ProgramRun late = run_program(
      kProgram, {"--replay", "good.qrec", "--shot-at", "999999", "late.png"}, fixture.dir.path());
  EXPECT_EQ(late.status, 3) << late.err;
  EXPECT_NE(late.err.find("--shot-at 999999: the recording ends at"), std::string::npos)
      << late.err;
}

}  // namespace
}  // namespace quellix::testing
