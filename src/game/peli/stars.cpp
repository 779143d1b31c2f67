// The starfield behind everything, and the 10 ms wait that paces every frame.
#include "peli.h"

namespace quellix {

double starx[kStars];
double stary[kStars];
double starc[kStars];

// The screen is addressed linearly: x = 320 is column 0 of the next row, and row 200 lies in
// the memory past the visible picture.
unsigned char& star_pixel(int star) {
  return pixel[static_cast<std::uint16_t>(static_cast<int>(stary[star] * 320 + starx[star]))];
}

void move_stars() {
  for (j = 0; j < kStars; ++j) {
    // deliberate: the erase clears any pixel of 220 or more there, drawn by this star or not.
    if (star_pixel(j) >= 220) star_pixel(j) = 0;
    laskuri = (starc[j] - 219.0) / 20.0;
    starx[j] -= laskuri;
    // Stars only ever show on black, so they never cover anything.
    if (star_pixel(j) == 0) star_pixel(j) = static_cast<unsigned char>(starc[j]);
    if (starx[j] <= 0.0) {
      if (star_pixel(j) >= 220) star_pixel(j) = 0;
      starx[j] = 320.0;
    }
  }
  delay(10);
}

}  // namespace quellix
