// MOUSE: the mouse driver interface.
#pragma once

#include <cstdint>

#include "dos.h"

namespace quellix {

struct MUUTOS {
  std::uint16_t kpl;
  std::uint16_t x;
  std::uint16_t y;
};

struct NAPPI {
  std::uint16_t nyt;  // 1 while the button was down at the latest H_lue
  MUUTOS m[2];
};

struct HIIRI {
  std::uint8_t nappeja;
  std::int16_t dx;
  std::int16_t dy;
  NAPPI n[3];  // left, right, middle
};

extern HIIRI hiiri;
extern std::int16_t hiirix;  // 0..319
extern std::int16_t hiiriy;  // 0..199
extern REGS r;

void H_lue();

}  // namespace quellix
