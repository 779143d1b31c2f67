// The soak's eyes: a script host that, every time the game waits for its next frame, looks at
// the field on the screen and in the playfield map and notes the first thing wrong with it.
#pragma once

#include <cstdint>
#include <string>

#include "runner.h"

namespace quellix::soak {

// Exit status of a run that the watch stopped.
inline constexpr int kStatusFinding = 70;

class WatchHost : public headless::ScriptHost {
 public:
  using ScriptHost::ScriptHost;

  void wait_until(std::uint64_t until_us) override;

  // Waits of the game: each frame of play waits once, and so does every pause it makes.
  std::uint64_t frames() const { return frames_; }
  // Frames in which the field was checked.
  std::uint64_t checked() const { return checked_; }
  // What was wrong, and when; empty while all is well.
  const std::string& finding() const { return finding_; }

 private:
  void look();
  bool title_over_ = false;
  std::uint64_t frames_ = 0;
  std::uint64_t checked_ = 0;
  std::string finding_;
};

// The first fault of the field's border (rows 0 and 199, columns 0 and 319) while the game is
// in play, or "" when there is none. Every border pixel of the map is solid, holding the wall
// colour or what a capture copied from the background picture there; and on the screen each
// shows the map, but where a ball, the cursor (at either of its two places) or the status
// line's text may stand on it. A hole in the border shows on the screen as a pixel of colour 0.
std::string border_fault();

// What is wrong with the machine once the game has ended by itself, or "": it must be back in
// text mode, with the keyboard routine that was there before it and its pictures released.
std::string end_fault();

}  // namespace quellix::soak
