#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "recordings.h"
#include "run_headless.h"

namespace quellix::sdl {
namespace {

namespace fs = std::filesystem;

std::tm at(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DesktopRecordings, NamesSortAsTheirTimes) {
  EXPECT_EQ(recording_name(at(2026, 12, 2, 8, 5, 9)), "2026-12-02_08-05-09.qrec");
  EXPECT_LT(recording_name(at(2026, 9, 30, 23, 59, 59)), recording_name(at(2026, 10, 1, 0, 0, 0)));
}

TEST(DesktopRecordings, TheNewestTwentyAreKeptWithTheNewOne) {
  const testing::TempDir dir;
  const fs::path folder = dir / "recordings";
  fs::create_directories(folder);
  // Twenty-five games on one day, an hour apart, and files that are not recordings.
  for (int hour = 0; hour < 25; ++hour)
    testing::write_file(folder / recording_name(at(2026, 1, 1 + hour / 24, hour % 24, 0, 0)), "x");
  testing::write_file(folder / "notes.txt", "mine");
  testing::write_file(folder / "2020-01-01_00-00-00.qrec.txt", "mine too");

  const fs::path next = make_room_for_recording(folder, at(2026, 1, 2, 12, 0, 0));
  EXPECT_EQ(next, folder / "2026-01-02_12-00-00.qrec");
  const auto left = names_in(folder);
  ASSERT_EQ(left.size(), 19u + 2u);
  // The six oldest went: the first left is the game at 06:00.
  EXPECT_EQ(left.front(), "2020-01-01_00-00-00.qrec.txt");
  EXPECT_EQ(left[1], "2026-01-01_06-00-00.qrec");
  EXPECT_EQ(left[19], "2026-01-02_00-00-00.qrec");
  EXPECT_EQ(left.back(), "notes.txt");
}

TEST(DesktopRecordings, TwoGamesInOneSecondKeepOneFileEach) {
  const testing::TempDir dir;
  const fs::path folder = dir / "new" / "recordings";
  const std::tm t = at(2026, 3, 4, 5, 6, 7);
  const fs::path first = make_room_for_recording(folder, t);
  testing::write_file(first, "x");
  const fs::path second = make_room_for_recording(folder, t);
  EXPECT_EQ(first.filename(), "2026-03-04_05-06-07.qrec");
  EXPECT_EQ(second.filename(), "2026-03-04_05-06-07-2.qrec");
}

}  // namespace
}  // namespace quellix::sdl
