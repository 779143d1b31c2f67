// For tests: a game controller that is not there. When QUELLIX_VIRTUAL_PAD names a pipe, the
// program reads it for lines that work SDL's virtual joystick, so a test can play the desktop
// program with a pad through SDL's own game controller API, on a machine with no pad:
//
//   plug                 a virtual controller is plugged in
//   unplug               and pulled out
//   axis AXIS VALUE      SDL_GameControllerAxis AXIS at VALUE (-32768..32767)
//   button BUTTON 0|1    SDL_GameControllerButton BUTTON up or down
//
// A line it does not know is passed over.
#pragma once

#include <SDL.h>

#include <string>

namespace quellix::sdl {

inline constexpr const char* kVirtualPadVariable = "QUELLIX_VIRTUAL_PAD";

class VirtualPad {
 public:
  // The pipe opened for reading without waiting for a writer.
  explicit VirtualPad(const char* pipe);
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Does what the next line written says, if one has come.
  void apply();

 private:
  void run(const std::string& line);

  int fd_ = -1;
  std::string pending_;
  int index_ = -1;
  SDL_Joystick* stick_ = nullptr;
};

}  // namespace quellix::sdl
