#include "virtual_pad.h"

#include <fcntl.h>
#include <unistd.h>

#include <sstream>

namespace quellix::sdl {

VirtualPad::VirtualPad(const char* pipe) : fd_(open(pipe, O_RDONLY | O_NONBLOCK)) {}

VirtualPad::~VirtualPad() {
  if (stick_) SDL_JoystickClose(stick_);
  if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
  if (fd_ >= 0) close(fd_);
}

void VirtualPad::apply() {
  if (fd_ < 0) return;
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(fd_, buffer, sizeof buffer)) > 0)
    pending_.append(buffer, static_cast<std::size_t>(got));
  // One line a call: SDL turns a virtual joystick's new state into events only at its next
  // update, so a button's press and release applied together would never be seen as a press.
  const std::size_t end = pending_.find('\n');
  if (end == std::string::npos) return;
  run(pending_.substr(0, end));
  pending_.erase(0, end + 1);
}

void VirtualPad::run(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  if (word == "plug" && index_ < 0) {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index_ >= 0) stick_ = SDL_JoystickOpen(index_);
  } else if (word == "unplug" && index_ >= 0) {
    if (stick_) SDL_JoystickClose(stick_);
    stick_ = nullptr;
    // The index of a virtual joystick is its device index; the pad may no longer be first.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickIsVirtual(i)) {
        SDL_JoystickDetachVirtual(i);
        break;
      }
    }
    index_ = -1;
  } else if ((word == "axis" || word == "button") && stick_) {
    int which = 0;
    int value = 0;
    if (!(in >> which >> value)) return;
    if (word == "axis")
      SDL_JoystickSetVirtualAxis(stick_, which, static_cast<Sint16>(value));
    else
      SDL_JoystickSetVirtualButton(stick_, which, static_cast<Uint8>(value));
  }
}

}  // namespace quellix::sdl
