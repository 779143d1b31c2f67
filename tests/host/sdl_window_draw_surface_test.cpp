/*
 * Checks that the picture always gets a surface of four-byte XRGB pixels, whatever the window's
 * own format. draw_surface hands back the window's surface if it is XRGB already, and otherwise a
 * staging surface that it keeps in the caller's pointer from call to call. The windows here are
 * plain memory surfaces, so no display is needed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "draw_surface.h"

namespace quellix::sdl {
namespace {

struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

Surface window_surface(Uint32 format, int w = 64, int h = 48) {
  return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format));
}

// Stands in for the function that makes the staging surface and fails as SDL would, leaving its
// reason in SDL_GetError for the message.
SDL_Surface* out_of_memory(int, int) {
  SDL_SetError("Out of memory");
  return nullptr;
}

// The scaler writes four bytes a pixel, at pitch / 4 a row: whatever it is given must be XRGB.
bool takes_xrgb(const SDL_Surface* s) {
  // SDL's RGB888 is the 32-bit format with an unused top byte, not the three-byte RGB24. The pitch
  // may exceed the width times four, but never fall short of it.
  return s->format->format == SDL_PIXELFORMAT_RGB888 && s->pitch >= s->w * 4;
}

TEST(DrawSurface, EveryWindowFormatGetsXrgbPixelsOfItsSize) {
  for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB24,
                        SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_ARGB8888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    const Surface window = window_surface(format);
    ASSERT_TRUE(window);
    SDL_Surface* staging = nullptr;
    std::string error;
    SDL_Surface* target = draw_surface(window.get(), staging, error);
    ASSERT_NE(target, nullptr) << error;
    EXPECT_TRUE(takes_xrgb(target));
    EXPECT_EQ(target->w, 64);
    EXPECT_EQ(target->h, 48);
    // Only the RGB888 window is drawn on directly. ARGB8888 has four bytes a pixel too, yet still
    // goes through staging.
    EXPECT_EQ(target == window.get(), format == SDL_PIXELFORMAT_RGB888);
    // The caller owns the staging surface. SDL_FreeSurface ignores null, so this also holds when
    // none was made.
    SDL_FreeSurface(staging);
  }
}

TEST(DrawSurface, NoStagingForAnotherFormatMeansNothingToDrawOn) {
  for (Uint32 format : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB24}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    const Surface window = window_surface(format);
    SDL_Surface* staging = nullptr;
    std::string error;
    EXPECT_EQ(draw_surface(window.get(), staging, error, out_of_memory), nullptr);
    EXPECT_NE(error.find(SDL_GetPixelFormatName(format)), std::string::npos) << error;
    EXPECT_NE(error.find("Out of memory"), std::string::npos) << error;
  }
}

// One staging pointer goes through all three calls: 64x48, then 640x480, then 64x48 again with no
// memory to be had.
TEST(DrawSurface, TheStagingFollowsTheWindowsSize) {
  SDL_Surface* staging = nullptr;
  std::string error;
  const Surface small = window_surface(SDL_PIXELFORMAT_RGB565, 64, 48);
  ASSERT_NE(draw_surface(small.get(), staging, error), nullptr);
  const Surface large = window_surface(SDL_PIXELFORMAT_RGB565, 640, 480);
  SDL_Surface* target = draw_surface(large.get(), staging, error);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->w, 640);
  EXPECT_EQ(target->h, 480);
  // A staging surface of another size is no place for the picture, even when no new one can be
  // had.
  EXPECT_EQ(draw_surface(small.get(), staging, error, out_of_memory), nullptr);
  EXPECT_EQ(staging, nullptr);
  SDL_FreeSurface(staging);
}

}  // namespace
}  // namespace quellix::sdl
