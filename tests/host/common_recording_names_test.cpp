// The recordings' names as the desktop and the page both give them, their order, and which of
// them go so that the newest twenty remain.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "recording_names.h"

namespace quellix::common {
namespace {

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(RecordingNames, AreTheStartTimeAndTheGameOfThatSecond) {
  const std::tm local = local_time(2026, 12, 2, 8, 5, 9);
  EXPECT_EQ(recording_time(local), "2026-12-02_08-05-09");
  EXPECT_EQ(recording_name(local), "2026-12-02_08-05-09.qrec");
  struct Case {
    int sequence;
    const char* name;
  };
  for (const Case c :
       {Case{1, "2026-12-02_08-05-09.qrec"}, Case{2, "2026-12-02_08-05-09-2.qrec"},
        Case{10, "2026-12-02_08-05-09-10.qrec"}, Case{11, "2026-12-02_08-05-09-11.qrec"}}) {
    SCOPED_TRACE(c.sequence);
    EXPECT_EQ(recording_name(local, c.sequence), c.name);
    // A game cut off names itself later from the time it kept: the same name.
    EXPECT_EQ(recording_name(recording_time(local), c.sequence), c.name);
  }
}

TEST(RecordingNames, OursAreOrderedByTimeThenByTheirGameInThatSecond) {
  // In order, oldest first; compared as text "-10" and "-2" would come first.
  const std::vector<std::string> ordered = {
      "2026-09-30_23-59-59-3.qrec", "2026-10-01_00-00-00.qrec",    "2026-10-01_00-00-00-2.qrec",
      "2026-10-01_00-00-00-9.qrec", "2026-10-01_00-00-00-10.qrec", "2026-10-01_00-00-01.qrec",
  };
  for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
    const auto older = recording_order(ordered[i]);
    const auto newer = recording_order(ordered[i + 1]);
    ASSERT_TRUE(older && newer) << ordered[i] << " " << ordered[i + 1];
    EXPECT_LT(*older, *newer) << ordered[i] << " " << ordered[i + 1];
  }
  for (const char* not_ours :
       {"notes.qrec", "best game.qrec", "2026-10-01_00-00-00.qrec.txt", "2026-10-01_00-00-00",
        "2026-10-01_00-00-00-1.qrec", "2026-10-01_00-00-00-02.qrec", "2026-10-01_00-00-00-.qrec",
        "2026-10-01_00-00-00-2x.qrec", "2026-10-01_00-00-00_2.qrec", "2026-1-01_00-00-00.qrec",
        "x2026-10-01_00-00-00.qrec", ".unfinished-Ab12Cd", ".qrec"})
    EXPECT_FALSE(recording_order(not_ours)) << not_ours;
}

TEST(RecordingNames, PruningRemovesTheOldestOfOursOnly) {
  std::vector<std::string> names = {"2026-12-02_08-05-09-10.qrec", "2026-12-02_08-05-09-2.qrec",
                                    "2026-12-02_08-05-09.qrec",    "2025-01-01_00-00-00.qrec",
                                    "2027-06-30_23-59-59.qrec",    "mine.qrec",
                                    "2020-01-01_00-00-00.txt",     "2020-01-01_00-00-00-1.qrec",
                                    "2020-01-01_00-00-00-02.qrec", "2020-01-01_0-00-00.qrec"};
  // Three to remove: the oldest by time, then within one second the plain name before -2
  // before -10; names not of our form (the last five) neither count nor go.
  EXPECT_EQ(sorted(recordings_to_prune(names, 2)),
            sorted({"2025-01-01_00-00-00.qrec", "2026-12-02_08-05-09.qrec",
                    "2026-12-02_08-05-09-2.qrec"}));
  EXPECT_TRUE(recordings_to_prune(names, 5).empty());
  EXPECT_TRUE(recordings_to_prune({}, 0).empty());
}

}  // namespace
}  // namespace quellix::common
