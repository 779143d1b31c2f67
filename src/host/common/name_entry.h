// Whether the game is at the name entry of a new hi-score, told from what the machine shows: the
// host's on-screen keyboard comes up there, and the game need not know any host is looking.
//
// The game gives no sign of its own: it waits for the name the way it waits for a key anywhere
// else. What sets the entry apart is its headline, "YOU MADE A HI-SCORE!!", drawn in the game's
// font at (80, 20) and on no other screen, on the panel's black. So the test is the headline's
// shape: which pixels of its rows are lit (not black in the current palette), a pattern of
// kHeadlineW x kHeadlineH pixels compared by its hash. A flake of a star or a changed palette
// that touches those pixels makes it read as no entry for that moment, never the other way.
#pragma once

#include <cstdint>
#include <functional>

namespace quellix::common {

inline constexpr int kHeadlineX = 78;
inline constexpr int kHeadlineY = 19;
inline constexpr int kHeadlineW = 142;
inline constexpr int kHeadlineH = 9;

// The hash of the lit pixels of the headline's area, row by row (lit(x, y) in game pixels).
std::uint64_t headline_hash(const std::function<bool(int x, int y)>& lit);
// What the entry's headline gives.
inline constexpr std::uint64_t kNameEntryHeadline = 0xf789e9b54a6e6791;

// The machine's screen now: graphics mode, and the headline in its place.
bool shows_name_entry();

}  // namespace quellix::common
