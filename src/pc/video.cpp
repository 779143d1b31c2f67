// The VGA: modes 3 and 19, the frame buffer, the DAC and the console text on either screen.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "colour.h"
#include "console_font.h"
#include "state.h"

namespace quellix::pc {

// Keeps the screen in two forms and turns whichever is current into RGB pixels. Console output
// runs through put_char, which paints glyphs into vga_ram in mode 19 or stores cells in the
// machine's text array in mode 3, with one cursor shared by both. render only reads that state, so
// what a caller sees depends on the mode, the DAC and the writes made before it. textmode sets the
// mode before it clears, because the clearing looks at the mode.
unsigned char vga_ram[kVgaBytes];

using detail::machine;

namespace {

constexpr int kGraphicsColumns = 40;      // 8 x 8 console cells on the 320 x 200 screen
constexpr std::uint8_t kTextAttr = 0x07;  // light grey on black
constexpr std::uint8_t kGraphicsInk = 15;

// The sixteen text colours, in six-bit components.
constexpr std::uint8_t kBaseColours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

int columns() { return machine().mode == kModeGraphics ? kGraphicsColumns : kTextColumns; }

// Bit 7 of a glyph row is its leftmost pixel. Unset bits are written as 0, so a new character
// fully replaces the one beneath it. For col 2, row 1 the first pixel is 8 * 320 + 16 = 2576.
// There is no bounds check here: put_char keeps the cursor on the screen.
void draw_graphics_char(int col, int row, unsigned char ch) {
  const std::uint8_t* glyph = console_glyph(ch);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool ink = (glyph[y] >> (7 - x)) & 1;
      vga_ram[(row * 8 + y) * 320 + col * 8 + x] = ink ? kGraphicsInk : 0;
    }
  }
}

void scroll_up() {
  if (machine().mode == kModeGraphics) {
    // Source and destination overlap, hence memmove. The 24 lower text rows move up 2560 bytes
    // each, and the last 2560 bytes are blanked after.
    std::memmove(vga_ram, vga_ram + 320 * 8, 320 * 8 * 24);
    std::memset(vga_ram + 320 * 8 * 24, 0, 320 * 8);
  } else {
    auto& text = machine().text;
    std::move(text.begin() + kTextColumns, text.end(), text.begin());
    std::fill(text.end() - kTextColumns, text.end(), TextCell{' ', kTextAttr});
  }
  machine().cursor_row = kTextRows - 1;
}

void new_line() {
  machine().cursor_col = 0;
  if (++machine().cursor_row >= kTextRows) scroll_up();
}

void put_char(unsigned char ch) {
  auto& m = machine();
  if (ch == '\n') return new_line();
  if (ch == '\r') {
    m.cursor_col = 0;
    return;
  }
  if (m.mode == kModeGraphics) {
    draw_graphics_char(m.cursor_col, m.cursor_row, ch);
  } else {
    m.text[static_cast<std::size_t>(m.cursor_row * kTextColumns + m.cursor_col)] = {ch, kTextAttr};
  }
  // The wrap comes right after the last column is filled, so the cursor is on a real cell before
  // every write. Forty characters and then '\n' in mode 19 therefore advance two rows.
  if (++m.cursor_col >= columns()) new_line();
}

}  // namespace

void detail::load_default_palette() {
  auto& dac = machine().dac;
  for (int i = 0; i < 16; ++i)
    std::copy_n(kBaseColours[i], 3, &dac[static_cast<std::size_t>(i * 3)]);
  // A grey ramp from 0 to 63 in integer division: entry 20 gets 4 * 63 / 15 = 16.
  for (int i = 16; i < 32; ++i)
    std::fill_n(&dac[static_cast<std::size_t>(i * 3)], 3, (i - 16) * 63 / 15);
  // The rest, a palette of our own: sweeps of 72 hues, each dimmer than the one before; the
  // last eight entries begin a fourth sweep, the dimmest.
  for (int i = 32; i < 256; ++i) {
    // Entry 110 gives band 1, step 6: hue 0.5, level 45, and so the components 45, 23 (22.5
    // rounded) and 0.
    const int band = (i - 32) / 72, step = (i - 32) % 72;
    const double hue = step / 12.0;  // 0..6
    const double level = 63.0 - band * 18.0;
    const double f = hue - std::floor(hue);
    const double rgb[6][3] = {{1, f, 0},     {1 - f, 1, 0}, {0, 1, f},
                              {0, 1 - f, 1}, {f, 0, 1},     {1, 0, 1 - f}};
    const auto& c = rgb[std::min(5, static_cast<int>(hue))];
    for (int k = 0; k < 3; ++k)
      dac[static_cast<std::size_t>(i * 3 + k)] =
          static_cast<std::uint8_t>(std::lround(c[k] * level));
  }
}

void detail::console_clear() {
  auto& m = machine();
  m.text.fill(TextCell{' ', kTextAttr});
  if (m.mode == kModeGraphics) std::memset(vga_ram, 0, 64000);
  m.cursor_col = 0;
  m.cursor_row = 0;
}

void detail::console_write(std::string_view text) {
  for (char ch : text) put_char(static_cast<unsigned char>(ch));
}

void textmode(int mode) {
  // An unknown mode leaves the screen, cursor and palette as they were.
  if (mode != kModeText && mode != kModeGraphics) return;
  detail::end_terminal_line();
  machine().mode = mode;
  if (mode == kModeGraphics) {
    std::memset(vga_ram, 0, sizeof vga_ram);
    detail::load_default_palette();
  }
  detail::console_clear();
}

void clrscr() {
  detail::end_terminal_line();
  detail::console_clear();
}

void render(Frame& out) {
  const auto& m = machine();
  if (m.mode == kModeGraphics) {
    out.width = 320;
    out.height = 200;
    out.rgb.resize(320 * 200);
    std::uint32_t lut[256];
    // Each DAC entry is converted once a frame, and the 64000 pixels then only look it up.
    for (int i = 0; i < 256; ++i) lut[i] = dac_rgb(&m.dac[static_cast<std::size_t>(i * 3)]);
    for (int i = 0; i < 64000; ++i) out.rgb[static_cast<std::size_t>(i)] = lut[vga_ram[i]];
    return;
  }
  out.width = kTextColumns * 8;
  out.height = kTextRows * 8;
  out.rgb.resize(static_cast<std::size_t>(out.width * out.height));
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const TextCell cell = m.text[static_cast<std::size_t>(row * kTextColumns + col)];
      const std::uint32_t fg = dac_rgb(kBaseColours[cell.attr & 15]);
      // Background takes three bits, so bit 7 of the attribute has no effect. Text colours come
      // from kBaseColours, not the DAC, so palette writes do not change this screen.
      const std::uint32_t bg = dac_rgb(kBaseColours[(cell.attr >> 4) & 7]);
      const std::uint8_t* glyph = console_glyph(cell.ch);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          out.rgb[static_cast<std::size_t>((row * 8 + y) * out.width + col * 8 + x)] =
              ((glyph[y] >> (7 - x)) & 1) ? fg : bg;
    }
  }
}

}  // namespace quellix::pc
