// The frames of an animation: when each starts and how long it lasts in the writer's ticks, what
// part of the picture it draws, and the GIF and animated PNG files made of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "animation.h"
#include "animation_reader.h"
#include "apng_writer.h"
#include "colour.h"
#include "dos.h"
#include "gif_writer.h"
#include "machine.h"
#include "run_headless.h"

namespace quellix::headless {
namespace {

using png::Area;
using png::IndexedPicture;

// Every pixel holds the same index and palette entry i is the grey i * 0x010101, so index 5 shows
// as 0x050505 and one number tells the pictures apart.
IndexedPicture picture(std::uint8_t fill, int width = 8, int height = 4) {
  IndexedPicture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<std::size_t>(width * height), fill);
  for (std::size_t i = 0; i < 256; ++i) p.palette[i] = static_cast<std::uint32_t>(i * 0x010101);
  return p;
}

// Keeps what it is given instead of writing a file.
class KeptFrames : public png::AnimationWriter {
 public:
  KeptFrames(std::uint32_t tick_us, std::uint32_t max_ticks) : tick_(tick_us), max_(max_ticks) {}
  std::uint32_t tick_us() const override { return tick_; }
  std::uint32_t max_ticks() const override { return max_; }
  bool add(const png::AnimationFrame& frame) override {
    // Only the first pixel is kept, which stands for the whole picture as long as the pictures
    // shown have a single fill; taking its value leaves no pointer to the picture behind.
    frames.push_back({frame.picture->pixels[0], frame.changed, frame.ticks});
    return true;
  }
  bool finish() override { return true; }

  struct Kept {
    std::uint8_t fill;
    Area changed;
    std::uint32_t ticks;
    bool operator==(const Kept&) const = default;
    friend void PrintTo(const Kept& k, std::ostream* os) {
      *os << "{" << int{k.fill} << " at " << k.changed.x << "," << k.changed.y << " "
          << k.changed.width << "x" << k.changed.height << " for " << k.ticks << "}";
    }
  };
  std::vector<Kept> frames;

 private:
  std::uint32_t tick_;
  std::uint32_t max_;
};

const Area kWhole{0, 0, 8, 4};

TEST(FrameTimeline, FramesStartAtTheTickNearestTheirMomentSoTheRoundingNeverAddsUp) {
  // Frames of 10.2 ms in ticks of 10 ms from 1 s on: alone each would round to one tick, and
  // fifty of them to 500 ms where they last 510.
  KeptFrames writer(10000, 65535);
  FrameTimeline timeline(writer, 1000000);
  // The fill alternates between 1 and 2 because equal neighbours would be joined into one frame
  // and the count of fifty would fail.
  for (std::uint64_t i = 0; i < 50; ++i)
    ASSERT_TRUE(timeline.show(picture(static_cast<std::uint8_t>(i % 2 + 1)), 1000000 + i * 10200));
  ASSERT_TRUE(timeline.end(1000000 + 50 * 10200));
  std::uint64_t start = 0;
  for (std::size_t i = 0; i < writer.frames.size(); ++i) {
    // Frame i came at i * 10.2 ms: its tick is the nearest one.
    EXPECT_EQ(start, (i * 10200 + 5000) / 10000) << i;
    // The lengths are summed to get each start. Frame 24 comes at 244.8 ms, tick 24, and frame 25
    // at 255 ms, tick 26, so frame 24 lasts two ticks and the sum reaches 51.
    start += writer.frames[i].ticks;
  }
  EXPECT_EQ(writer.frames.size(), 50u);
  EXPECT_EQ(start, 51u);
}

TEST(FrameTimeline, KeepsOutWhatIsNeverSeenAndJoinsWhatStaysTheSame) {
  struct Case {
    const char* what;
    std::uint64_t from_us;                                      // the stretch's start
    std::vector<std::pair<std::uint8_t, std::uint64_t>> shown;  // fill, from (us)
    std::uint64_t end_us;
    std::vector<KeptFrames::Kept> frames;
  };
  // Moments are rounded to ticks counted from the stretch's start. 12000 and 14000 us both land on
  // tick 1, so the picture between them has no length and is dropped. The last case ends 0.3 ticks
  // in, which would round to 0, yet its only picture must get 1 tick.
  const Case cases[] = {
      {"the same picture again is no new frame",
       0,
       {{1, 0}, {1, 20000}, {2, 30000}},
       50000,
       {{1, kWhole, 3}, {2, kWhole, 2}}},
      {"a picture of 2 ms within one tick goes",
       0,
       {{1, 0}, {2, 12000}, {3, 14000}},
       30000,
       {{1, kWhole, 1}, {3, kWhole, 2}}},
      {"and if the pictures either side are the same they are one frame",
       0,
       {{1, 0}, {2, 12000}, {1, 14000}},
       30000,
       {{1, kWhole, 3}}},
      {"a picture shown from before the start starts there",
       1000000,
       {{7, 0}, {2, 2000000}},
       2030000,
       {{7, kWhole, 100}, {2, kWhole, 3}}},
      {"a stretch shorter than half a tick still shows its picture",
       1000000,
       {{4, 1000000}},
       1003000,
       {{4, kWhole, 1}}},
  };
  for (const Case& c : cases) {
    KeptFrames writer(10000, 65535);
    FrameTimeline timeline(writer, c.from_us);
    for (const auto& [fill, from] : c.shown) ASSERT_TRUE(timeline.show(picture(fill), from));
    ASSERT_TRUE(timeline.end(c.end_us));
    EXPECT_EQ(writer.frames, c.frames) << c.what;
  }
}

TEST(FrameTimeline, APictureLongerThanAFrameCanLastGoesOnInFramesThatChangeNothing) {
  KeptFrames writer(10000, 100);
  FrameTimeline timeline(writer, 0);
  ASSERT_TRUE(timeline.show(picture(1), 0));
  ASSERT_TRUE(timeline.show(picture(2), 2505000));  // 250.5 ticks: 251
  // 251.5 ticks round up to 252, which leaves the second picture one tick.
  ASSERT_TRUE(timeline.end(2515000));
  // The 251 ticks are split at the writer's limit of 100 into 100, 100 and 51; the follow-on
  // frames carry an empty area because the picture on show stays.
  const std::vector<KeptFrames::Kept> expected{
      {1, kWhole, 100}, {1, {}, 100}, {1, {}, 51}, {2, kWhole, 1}};
  EXPECT_EQ(writer.frames, expected);
}

TEST(ChangedArea, IsTheSmallestRectangleAroundTheChangesOrTheWholeForANewPalette) {
  const IndexedPicture before = picture(0);
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> changed;  // pixels set to 9
    bool new_palette;
    Area area;
  };
  // An area is x, y, width, height and includes the outermost changed pixels: changes at (6, 0)
  // and (2, 2) span columns 2 to 6 and rows 0 to 2, hence 5 by 3.
  const Case cases[] = {
      {"nothing", {}, false, {}},
      {"one pixel", {{3, 2}}, false, {3, 2, 1, 1}},
      {"the corners", {{0, 0}, {7, 3}}, false, {0, 0, 8, 4}},
      {"two apart", {{6, 0}, {2, 2}}, false, {2, 0, 5, 3}},
      {"a colour changed, no pixel", {}, true, kWhole},
  };
  for (const Case& c : cases) {
    IndexedPicture now = before;
    for (const auto& [x, y] : c.changed) now.pixels[static_cast<std::size_t>(y * 8 + x)] = 9;
    // No pixel uses entry 200, so a palette difference must count even when it alters no colour in
    // view.
    if (c.new_palette) now.palette[200] = 0xff0000;
    EXPECT_EQ(changed_area(&before, now), c.area) << c.what;
  }
  EXPECT_EQ(changed_area(nullptr, before), kWhole) << "the first frame";
}

// Three frames: the first whole, the second a new palette over the whole picture, the third a
// part of it in that palette.
void write_three(png::AnimationWriter& writer) {
  IndexedPicture a = picture(5);
  a.pixels[0] = 1;
  IndexedPicture b = a;
  // The pixels stay equal to those of the first picture, so this frame differs by its palette
  // alone; the corner, index 1, must keep its colour.
  b.palette[5] = 0x123456;
  IndexedPicture c = b;
  c.pixels[2 * 8 + 6] = 200;
  ASSERT_TRUE(writer.add({&a, kWhole, 7}));
  ASSERT_TRUE(writer.add({&b, kWhole, 2}));
  // 65535 is the largest value the 16-bit delay fields of GIF and APNG can hold, so the length is
  // tested at its limit.
  ASSERT_TRUE(writer.add({&c, {6, 2, 1, 1}, 65535}));
  ASSERT_TRUE(writer.finish()) << writer.error();
}

struct Read {
  std::vector<testing::Picture> shown;
  std::vector<testing::ShownFrame> frames;
};

void check_three(const Read& read, const testing::AnimationFacts& facts, int scale,
                 std::uint64_t tick_us) {
  ASSERT_EQ(facts.error, "");
  EXPECT_EQ(facts.width, 8 * scale);
  EXPECT_EQ(facts.height, 4 * scale);
  EXPECT_TRUE(facts.loops);
  ASSERT_EQ(facts.frames, 3);
  EXPECT_EQ(read.frames[1].length_us, 2 * tick_us);
  EXPECT_EQ(facts.length_us, (7 + 2 + 65535) * tick_us);
  EXPECT_EQ(read.frames[2].x, 6 * scale);
  EXPECT_EQ(read.frames[2].y, 2 * scale);
  EXPECT_EQ(read.frames[2].width, scale);
  for (int y = 0; y < 4 * scale; ++y)
    for (int x = 0; x < 8 * scale; ++x) {
      const bool corner = x < scale && y < scale;
      // Integer division leads back to the source pixel: at scale 3, x from 18 to 20 and y from 6
      // to 8 belong to pixel (6, 2).
      const bool changed = x / scale == 6 && y / scale == 2;
      EXPECT_EQ(read.shown[0].at(x, y), corner ? 0x010101u : 0x050505u) << x << "," << y;
      EXPECT_EQ(read.shown[1].at(x, y), corner ? 0x010101u : 0x123456u) << x << "," << y;
      // Outside its own small area the third frame must leave the second's picture standing. Index
      // 200 is still the grey 0xc8c8c8, as only entry 5 was replaced.
      EXPECT_EQ(read.shown[2].at(x, y), corner ? 0x010101u : changed ? 0xc8c8c8u : 0x123456u);
    }
}

std::function<void(const testing::ShownFrame&)> keep(Read& read) {
  // The Read is held by reference and must outlive the returned function. The picture is copied
  // from behind the pointer, so the checks do not depend on that pointer after the call.
  return [&read](const testing::ShownFrame& f) {
    read.shown.push_back(*f.shown);
    read.frames.push_back(f);
  };
}

class Writers : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the checks for an empty directory see only
  // what their own test wrote.
  testing::TempDir dir_;
};

TEST_F(Writers, AGifHasTheGamesPaletteAndAPaletteOfItsOwnWhereTheColoursChange) {
  for (int scale : {1, 3}) {
    const auto file = dir_.path() / ("three" + std::to_string(scale) + ".gif");
    png::GifWriter writer(file.string(), 8, 4, scale);
    write_three(writer);
    Read read;
    const auto facts = testing::read_gif(file, keep(read));
    check_three(read, facts, scale, 10000);
    EXPECT_FALSE(read.frames[0].own_palette);
    EXPECT_TRUE(read.frames[1].own_palette);
    // The third frame changes one pixel and no colour, but the palette it shares with the second
    // is still not the file's, so it must bring its own again.
    EXPECT_TRUE(read.frames[2].own_palette);
  }
}

TEST_F(Writers, AnAnimatedPngHoldsTheSameFramesInMilliseconds) {
  for (int scale : {1, 2}) {
    const auto file = dir_.path() / ("three" + std::to_string(scale) + ".png");
    png::ApngWriter writer(file.string(), 8, 4, scale);
    write_three(writer);
    Read read;
    const auto facts = testing::read_apng(file, keep(read));
    check_three(read, facts, scale, 1000);
    // A viewer that knows no animation shows the first frame.
    const auto plain = testing::read_png(file);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->rgb == read.shown[0].rgb);
  }
}

// A file is named only once it is whole: given up, or never able to start, it leaves nothing.
TEST_F(Writers, AnAnimationGivenUpOrUnwritableLeavesNoFile) {
  {
    // Both writers leave this scope with a frame added and finish() never called, so destroying
    // them is what gives the files up.
    png::GifWriter gif((dir_.path() / "given-up.gif").string(), 8, 4, 1);
    png::ApngWriter apng((dir_.path() / "given-up.png").string(), 8, 4, 1);
    const IndexedPicture a = picture(1);
    ASSERT_TRUE(gif.add({&a, kWhole, 1}));
    ASSERT_TRUE(apng.add({&a, kWhole, 1}));
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
  // The parent folder does not exist, so the failure must show in error() straight after
  // construction, and later calls must return false.
  png::GifWriter gif((dir_.path() / "no-such-folder" / "x.gif").string(), 8, 4, 1);
  EXPECT_NE(gif.error(), "");
  png::ApngWriter apng((dir_.path() / "no-such-folder" / "x.png").string(), 8, 4, 1);
  EXPECT_NE(apng.error(), "");
  const IndexedPicture a = picture(1);
  EXPECT_FALSE(gif.add({&a, kWhole, 1}));
  EXPECT_FALSE(apng.finish());
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

// The graphics screen is taken as the VGA holds it, the text screen in the colours it shows, fitted
// to the stretch's size when the stretch began in the other mode.
TEST(ScreenCapture, TakesEitherScreenInTheColoursItShows) {
  pc::reset_machine();
  pc::textmode(pc::kModeText);
  pc::write_stdout("Quellix\n");
  pc::Frame frame;
  pc::render(frame);
  ASSERT_EQ(frame.width, 640);
  ScreenCapture capture;
  IndexedPicture own;
  capture.take(own, 640, 200);
  int wrong = 0;
  // The test does not presume which index stands for which colour: each is looked up in the
  // captured palette and compared with the rendered colour.
  for (std::size_t i = 0; i < frame.rgb.size(); ++i)
    wrong += own.palette[own.pixels[i]] != frame.rgb[i];
  EXPECT_EQ(wrong, 0);
  std::set<std::uint32_t> colours(frame.rgb.begin(), frame.rgb.end());
  EXPECT_GE(colours.size(), 2u) << "the text shows";
  IndexedPicture fitted;
  // At half the width, pixel (x, y) must be the rendered pixel (2x, y): every second column is
  // taken and the rows stay as they are.
  capture.take(fitted, 320, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      wrong += fitted.palette[fitted.pixels[static_cast<std::size_t>(y * 320 + x)]] !=
               frame.rgb[static_cast<std::size_t>(y * 640 + 2 * x)];
  EXPECT_EQ(wrong, 0);
  IndexedPicture again;
  capture.take(again, 640, 200);
  EXPECT_TRUE(again == own) << "the same text screen, the same indices and palette";

  pc::textmode(pc::kModeGraphics);
  pc::vga_ram[321] = 7;
  // Port 0x3C8 selects the DAC entry to write, and the next three writes to 0x3C9 set its red,
  // green and blue in that order. Each has 6 bits, so 63 is full strength.
  pc::outportb(0x3C8, 7);
  for (unsigned char c : {10, 20, 63}) pc::outportb(0x3C9, c);
  IndexedPicture graphics;
  capture.take(graphics, 320, 200);
  EXPECT_EQ(graphics.pixels[321], 7);
  EXPECT_EQ(graphics.pixels[320], 0);
  const std::uint8_t seven[] = {10, 20, 63};
  EXPECT_EQ(graphics.palette[7], pc::dac_rgb(seven));
}

TEST(Seconds, AreWholeOrHaveUpToThreeDecimals) {
  EXPECT_EQ(parse_seconds("0"), 0u);
  EXPECT_EQ(parse_seconds("12"), 12000000u);
  EXPECT_EQ(parse_seconds("1.5"), 1500000u);
  EXPECT_EQ(parse_seconds("3.025"), 3025000u);
  // Refused are an empty text, a sign, a point without digits on both sides, a fourth decimal, a
  // comma, an exponent and a trailing space.
  for (const char* bad : {"", "-1", "1.", ".5", "1.2345", "1,5", "1e3", "2 "})
    EXPECT_FALSE(parse_seconds(bad)) << bad;
}

}  // namespace
}  // namespace quellix::headless
