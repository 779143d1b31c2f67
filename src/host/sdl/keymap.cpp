/*
 * Finds the scan code set 1 key for an SDL key event, and tells which presses switch fullscreen.
 * pc_key() takes letters by keycode and the rest by scancode, from an array the compiler builds
 * out of the position list. toggles_fullscreen() stands apart from that lookup: F11 and Enter also
 * have rows in the list, so a caller that keeps a fullscreen press from the PC has to ask it
 * before sending what pc_key() gives.
 */
#include "keymap.h"

#include <array>

namespace quellix::sdl {

namespace {

// The key is a prefix byte and a code, with 0 for no prefix. The prefix is part of a key's
// identity: Enter is {0, 0x1C} and the keypad's Enter {0xE0, 0x1C}, just as keypad 7 and Home
// share 0x47.
struct Position {
  // Serves as the index in by_position(), so a scancode needs a single row; with two, the last
  // would win. The reverse is fine: SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both give
  // 0x2B.
  SDL_Scancode scancode;
  PcKey key;
};

// Every key of a 102-key PC keyboard (and the few Japanese ones that set 1 knows) by position.
constexpr Position kPositions[] = {
    {SDL_SCANCODE_ESCAPE, {0, 0x01}},
    {SDL_SCANCODE_1, {0, 0x02}},
    {SDL_SCANCODE_2, {0, 0x03}},
    {SDL_SCANCODE_3, {0, 0x04}},
    {SDL_SCANCODE_4, {0, 0x05}},
    {SDL_SCANCODE_5, {0, 0x06}},
    {SDL_SCANCODE_6, {0, 0x07}},
    {SDL_SCANCODE_7, {0, 0x08}},
    {SDL_SCANCODE_8, {0, 0x09}},
    {SDL_SCANCODE_9, {0, 0x0A}},
    {SDL_SCANCODE_0, {0, 0x0B}},
    {SDL_SCANCODE_MINUS, {0, 0x0C}},
    {SDL_SCANCODE_EQUALS, {0, 0x0D}},
    {SDL_SCANCODE_BACKSPACE, {0, 0x0E}},
    {SDL_SCANCODE_TAB, {0, 0x0F}},
    {SDL_SCANCODE_Q, {0, 0x10}},
    {SDL_SCANCODE_W, {0, 0x11}},
    {SDL_SCANCODE_E, {0, 0x12}},
    {SDL_SCANCODE_R, {0, 0x13}},
    {SDL_SCANCODE_T, {0, 0x14}},
    {SDL_SCANCODE_Y, {0, 0x15}},
    {SDL_SCANCODE_U, {0, 0x16}},
    {SDL_SCANCODE_I, {0, 0x17}},
    {SDL_SCANCODE_O, {0, 0x18}},
    {SDL_SCANCODE_P, {0, 0x19}},
    {SDL_SCANCODE_LEFTBRACKET, {0, 0x1A}},
    {SDL_SCANCODE_RIGHTBRACKET, {0, 0x1B}},
    {SDL_SCANCODE_RETURN, {0, 0x1C}},
    {SDL_SCANCODE_LCTRL, {0, 0x1D}},
    {SDL_SCANCODE_A, {0, 0x1E}},
    {SDL_SCANCODE_S, {0, 0x1F}},
    {SDL_SCANCODE_D, {0, 0x20}},
    {SDL_SCANCODE_F, {0, 0x21}},
    {SDL_SCANCODE_G, {0, 0x22}},
    {SDL_SCANCODE_H, {0, 0x23}},
    {SDL_SCANCODE_J, {0, 0x24}},
    {SDL_SCANCODE_K, {0, 0x25}},
    {SDL_SCANCODE_L, {0, 0x26}},
    {SDL_SCANCODE_SEMICOLON, {0, 0x27}},
    {SDL_SCANCODE_APOSTROPHE, {0, 0x28}},
    {SDL_SCANCODE_GRAVE, {0, 0x29}},
    {SDL_SCANCODE_LSHIFT, {0, 0x2A}},
    {SDL_SCANCODE_BACKSLASH, {0, 0x2B}},
    {SDL_SCANCODE_NONUSHASH, {0, 0x2B}},
    {SDL_SCANCODE_Z, {0, 0x2C}},
    {SDL_SCANCODE_X, {0, 0x2D}},
    {SDL_SCANCODE_C, {0, 0x2E}},
    {SDL_SCANCODE_V, {0, 0x2F}},
    {SDL_SCANCODE_B, {0, 0x30}},
    {SDL_SCANCODE_N, {0, 0x31}},
    {SDL_SCANCODE_M, {0, 0x32}},
    {SDL_SCANCODE_COMMA, {0, 0x33}},
    {SDL_SCANCODE_PERIOD, {0, 0x34}},
    {SDL_SCANCODE_SLASH, {0, 0x35}},
    {SDL_SCANCODE_RSHIFT, {0, 0x36}},
    {SDL_SCANCODE_KP_MULTIPLY, {0, 0x37}},
    {SDL_SCANCODE_LALT, {0, 0x38}},
    {SDL_SCANCODE_SPACE, {0, 0x39}},
    {SDL_SCANCODE_CAPSLOCK, {0, 0x3A}},
    {SDL_SCANCODE_F1, {0, 0x3B}},
    {SDL_SCANCODE_F2, {0, 0x3C}},
    {SDL_SCANCODE_F3, {0, 0x3D}},
    {SDL_SCANCODE_F4, {0, 0x3E}},
    {SDL_SCANCODE_F5, {0, 0x3F}},
    {SDL_SCANCODE_F6, {0, 0x40}},
    {SDL_SCANCODE_F7, {0, 0x41}},
    {SDL_SCANCODE_F8, {0, 0x42}},
    {SDL_SCANCODE_F9, {0, 0x43}},
    {SDL_SCANCODE_F10, {0, 0x44}},
    {SDL_SCANCODE_NUMLOCKCLEAR, {0, 0x45}},
    {SDL_SCANCODE_SCROLLLOCK, {0, 0x46}},
    {SDL_SCANCODE_KP_7, {0, 0x47}},
    {SDL_SCANCODE_KP_8, {0, 0x48}},
    {SDL_SCANCODE_KP_9, {0, 0x49}},
    {SDL_SCANCODE_KP_MINUS, {0, 0x4A}},
    {SDL_SCANCODE_KP_4, {0, 0x4B}},
    {SDL_SCANCODE_KP_5, {0, 0x4C}},
    {SDL_SCANCODE_KP_6, {0, 0x4D}},
    {SDL_SCANCODE_KP_PLUS, {0, 0x4E}},
    {SDL_SCANCODE_KP_1, {0, 0x4F}},
    {SDL_SCANCODE_KP_2, {0, 0x50}},
    {SDL_SCANCODE_KP_3, {0, 0x51}},
    {SDL_SCANCODE_KP_0, {0, 0x52}},
    {SDL_SCANCODE_KP_PERIOD, {0, 0x53}},
    {SDL_SCANCODE_NONUSBACKSLASH, {0, 0x56}},
    {SDL_SCANCODE_F11, {0, 0x57}},
    {SDL_SCANCODE_F12, {0, 0x58}},
    {SDL_SCANCODE_INTERNATIONAL2, {0, 0x70}},
    {SDL_SCANCODE_INTERNATIONAL1, {0, 0x73}},
    {SDL_SCANCODE_INTERNATIONAL4, {0, 0x79}},
    {SDL_SCANCODE_INTERNATIONAL5, {0, 0x7B}},
    {SDL_SCANCODE_INTERNATIONAL3, {0, 0x7D}},
    // The keys the 101-key keyboard added, or doubled, announce themselves with 0xE0.
    {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}},
    {SDL_SCANCODE_RCTRL, {0xE0, 0x1D}},
    {SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}},
    {SDL_SCANCODE_PRINTSCREEN, kPrintScreen},
    {SDL_SCANCODE_RALT, {0xE0, 0x38}},
    {SDL_SCANCODE_HOME, {0xE0, 0x47}},
    {SDL_SCANCODE_UP, {0xE0, 0x48}},
    {SDL_SCANCODE_PAGEUP, {0xE0, 0x49}},
    {SDL_SCANCODE_LEFT, {0xE0, 0x4B}},
    {SDL_SCANCODE_RIGHT, {0xE0, 0x4D}},
    {SDL_SCANCODE_END, {0xE0, 0x4F}},
    {SDL_SCANCODE_DOWN, {0xE0, 0x50}},
    {SDL_SCANCODE_PAGEDOWN, {0xE0, 0x51}},
    {SDL_SCANCODE_INSERT, {0xE0, 0x52}},
    {SDL_SCANCODE_DELETE, {0xE0, 0x53}},
    {SDL_SCANCODE_LGUI, {0xE0, 0x5B}},
    {SDL_SCANCODE_RGUI, {0xE0, 0x5C}},
    {SDL_SCANCODE_APPLICATION, {0xE0, 0x5D}},
    {SDL_SCANCODE_PAUSE, keys::kPause},
};

// Turns the list into a direct lookup. Scancodes without a row, such as SDL_SCANCODE_F13, keep the
// default PcKey from the empty braces.
constexpr std::array<PcKey, SDL_NUM_SCANCODES> by_position() {
  std::array<PcKey, SDL_NUM_SCANCODES> table{};
  for (const Position& p : kPositions) table[p.scancode] = p.key;
  return table;
}

// Worked out at compile time, where a scancode past the end of the array would be an error rather
// than a stray write.
constexpr auto kByPosition = by_position();

}  // namespace

PcKey pc_key(SDL_Keycode keycode, SDL_Scancode scancode) {
  // The offset from SDLK_a gives the letter: SDLK_m is 12 on, and 'a' + 12 is m. Keycodes of a
  // non-Latin layout miss this range and reach the letter rows by position.
  if (keycode >= SDLK_a && keycode <= SDLK_z)
    return keys::letter_key(static_cast<char>('a' + (keycode - SDLK_a)));
  // Keeps the index below inside the array; a scancode out of range gets the same default key as
  // one without a row.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return {};
  return kByPosition[scancode];
}

// F11 counts with any modifiers, Enter only with an Alt held, left or right; a plain Enter leaves
// modifiers & KMOD_ALT at 0 and gives false.
bool toggles_fullscreen(SDL_Scancode scancode, Uint16 modifiers) {
  if (scancode == SDL_SCANCODE_F11) return true;
  return (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) &&
         (modifiers & KMOD_ALT);
}

}  // namespace quellix::sdl
