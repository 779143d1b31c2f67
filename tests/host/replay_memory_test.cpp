// A recording from somebody else costs the reader the same room whatever its stream claims: a
// file that unpacks to a gigabyte of zeros, one of a gigabyte of keys, and one of eleven days on
// the title screen are each read (and the long one replayed) within a few MiB beyond the file's
// own bytes. This program replaces operator new to count the bytes that live at once; zlib's
// inflater takes its own fixed ~40 KiB through malloc, which is not counted.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "event_stream.h"
#include "header.h"
#include "player.h"
#include "recording_file.h"
#include "run_headless.h"

namespace {

std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};

// Each block carries its size in front of it, so that an unsized delete knows what goes.
constexpr std::size_t kFront = alignof(std::max_align_t);

void* counted(std::size_t size) {
  void* block = std::malloc(size + kFront);
  if (!block) throw std::bad_alloc();
  std::memcpy(block, &size, sizeof size);
  const std::size_t now = live_bytes += size;
  std::size_t peak = peak_bytes.load();
  while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(block) + kFront;
}

void uncounted(void* p) {
  if (!p) return;
  void* block = static_cast<char*>(p) - kFront;
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  live_bytes -= size;
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }

namespace quellix::testing {
namespace {

// Beyond the file's own bytes, which a reader keeps: the window it reads through, and change.
constexpr std::size_t kReaderRoom = 3 << 20;

// The most that lived at once while f ran, beyond what lived before.
template <typename F>
std::size_t peak_of(F&& f) {
  const std::size_t before = live_bytes.load();
  peak_bytes = before;
  f();
  return peak_bytes.load() - before;
}

std::string header() {
  return replay::encode_header(replay::Header{{12, 0, 0, 0}, 1000, {}, {}, std::nullopt});
}

// A zlib stream of `copies` times the same 64 KiB, made without compressing it all: after a full
// flush the compressor starts afresh, so each further 64 KiB comes out as the same bytes, and
// only the Adler-32 of the whole is worked out apart.
std::string repeated_stream(const std::string& block, std::size_t copies) {
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, 9), Z_OK);
  auto deflated = [&z](const std::string& in, int flush) {
    std::string out(deflateBound(&z, in.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    out.resize(out.size() - z.avail_out);
    return out;
  };
  std::string stream = deflated(block, Z_FULL_FLUSH);
  const std::string again = deflated(block, Z_FULL_FLUSH);
  deflateEnd(&z);
  for (std::size_t i = 1; i < copies; ++i) stream += again;
  // The final block, empty, and the check of everything.
  stream += std::string("\x03\x00", 2);
  uLong adler = adler32(0, nullptr, 0);
  const uLong one = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(block.data()),
                            static_cast<uInt>(block.size()));
  for (std::size_t i = 0; i < copies; ++i)
    adler = adler32_combine(adler, one, static_cast<z_off_t>(block.size()));
  for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<char>(adler >> shift));
  return stream;
}

TEST(ReplayMemory, AFileThatUnpacksToAMountainIsRefusedInLittleRoom) {
  const TempDir dir;
  struct Bomb {
    const char* what;
    std::string block;  // 64 KiB, repeated to 1 GiB
    const char* error;
  };
  const Bomb bombs[] = {
      {"zeros", std::string(64 * 1024, '\0'),
       "damaged: its recorded input is malformed at byte 0 of the stream"},
      // Key bytes, all of them before the program's first call.
      {"keys",
       [] {
         std::string keys;
         while (keys.size() < 64 * 1024) keys += std::string("\x05\x1e", 2);
         return keys;
       }(),
       "damaged: its recorded input delivers too much at once"},
  };
  for (const Bomb& bomb : bombs) {
    SCOPED_TRACE(bomb.what);
    const std::string file = header() + repeated_stream(bomb.block, 16 * 1024);
    ASSERT_LT(file.size(), std::size_t{2} << 20);
    write_file(dir / "bomb.qrec", file);
    replay::RecordingRead read;
    const std::size_t peak = peak_of([&] { read = replay::read_recording(dir / "bomb.qrec"); });
    EXPECT_FALSE(read.recording);
    EXPECT_EQ(read.error, bomb.error);
    EXPECT_LT(peak, file.size() + kReaderRoom);
  }
}

// Eleven days of the title screen as a recording has them: a look at the clock and an idle pass,
// half a second apart, and the program's end. The events are written as they come, never held
// whole, so the test's own room does not hide the reader's.
std::size_t write_long_idle(const std::filesystem::path& file, std::uint64_t passes) {
  const replay::Header head{{12, 0, 0, 0}, 1000, {}, {}, std::nullopt};
  replay::RecordingWriter writer(file, head);
  replay::EventWriter events(head.call_clock_us);
  std::uint64_t clock = 0;
  for (std::uint64_t i = 0; i < passes; ++i) {
    events.now(clock);
    clock += 500000;
    events.returned(replay::Event::kIdle, clock);
    if (events.bytes().size() > 60000) {
      writer.write(events.bytes());
      events.bytes().clear();
    }
  }
  events.finish();
  writer.write(events.bytes());
  EXPECT_TRUE(writer.close()) << writer.error();
  return static_cast<std::size_t>(std::filesystem::file_size(file));
}

TEST(ReplayMemory, ElevenDaysOfTheTitleScreenAreCheckedAndReplayedInLittleRoom) {
  const TempDir dir;
  constexpr std::uint64_t kPasses = 11ULL * 24 * 3600 * 2;
  const std::size_t size = write_long_idle(dir / "idle.qrec", kPasses);

  replay::RecordingRead read;
  const std::size_t check_peak = peak_of([&] { read = replay::read_recording(dir / "idle.qrec"); });
  ASSERT_TRUE(read.recording) << read.error;
  EXPECT_FALSE(read.recording->cut_off);
  EXPECT_EQ(read.recording->end_us, kPasses * 500000);
  EXPECT_LT(check_peak, size + kReaderRoom);

  // Played through to its end by a program that does what the recorded one did, twice: the
  // second start costs the first's again, from the same Recording, without the file.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    std::string lost;
    std::uint64_t last = 0;
    const std::size_t replay_peak = peak_of([&] {
      replay::Player player(*read.recording, nullptr);
      for (std::uint64_t i = 0; i < kPasses; ++i) {
        player.now_us();
        player.idle();
      }
      last = player.clock();
      lost = player.out_of_step();
    });
    EXPECT_EQ(lost, "");
    EXPECT_EQ(last, kPasses * 500000);
    EXPECT_LT(replay_peak, kReaderRoom);
  }
}

}  // namespace
}  // namespace quellix::testing
