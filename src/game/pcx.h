// PCX: the picture buffers, the screen and the palette, PCX loading, and the three drawing
// operations everything on screen is made of.
#pragma once

#include <cstdint>

namespace quellix {

// Buffers 0..3: sprite sheet, playfield map, compose buffer, background picture. Index 9 in a
// drawing call means the screen. Pixel (x, y) is at offset y * 320 + x, taken modulo 65,536.
inline constexpr int kBuffers = 4;
inline constexpr int kScreen = 9;
inline constexpr unsigned char kTransparent = 255;
// Every buffer is given the full 16-bit offset range, like the screen: the pixels past the
// 64,000 of a picture are a tail that nothing shows, so no offset a drawing call can form ever
// leaves the buffer.
inline constexpr int kBufferBytes = 65536;

extern unsigned char* kuva[kBuffers];
extern std::uint16_t w[kBuffers];
extern std::uint16_t h[kBuffers];
extern unsigned char* pixel;
extern unsigned char paletti[768];

void setpalette(std::uint8_t vari, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void usepalette(const char* tiedosto);
// Loads a PCX picture into buffer luku; the game's header (peli.h) says how, at its top.
void muistiin(const char* pcxkuva, int luku);

// Columns xx..xx2 (both included) of rows yy..yy2 - 1 from luku to (x, y) in luku2, colour 255
// see-through, offsets wrapping at 16 bits: the top of peli.h has it in full.
void esiin(int x, int y, int xx, int yy, int xx2, int yy2, int luku, int luku2);
void box(int x1, int y1, int x2, int y2, int vari, int luku);
void line(int x, int y, int x2, int y2, std::uint8_t vari, int luku2);

// The buffer or the screen a drawing call's index selects.
unsigned char* target(int luku);
// Copies the whole visible screen into a picture buffer, byte for byte (255 included): the
// blit never takes the screen as its source.
void screen_to(int luku);

}  // namespace quellix
