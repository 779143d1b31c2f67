/*
 * Turns the keycode and scancode of an SDL key event into a key of the PC keyboard. A keycode from
 * a to z decides by itself; anything else is looked up by scancode in an array that the compiler
 * fills from the list of positions, so a lookup is one range check and one index. Nothing here
 * changes at run time, and no order of calls matters within the file. The list also holds keys
 * that window_key() claims, such as F11 and F12, so a caller that keeps those from the game has to
 * ask window_key() first.
 */
#include "keymap.h"

#include <array>

#include "key_names.h"

namespace quellix::sdl {

namespace {

// One row of the list below, which by_position() turns into the array that lookups use. Several
// scancodes may share a key, as SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both give
// backslash, but a scancode needs a single row, because a later row would overwrite an earlier
// one.
struct Position {
  // Used as an array index, so it has to lie from 0 to SDL_NUM_SCANCODES - 1; a row outside that
  // range would stop the build, since the array is filled in a constant expression.
  SDL_Scancode scancode;
  common::PcKey key;
};

// Every key of the PC keyboard by the position SDL reports it at.
constexpr Position kPositions[] = {
    {SDL_SCANCODE_ESCAPE, common::key_named("esc")},
    {SDL_SCANCODE_1, common::key_named("1")},
    {SDL_SCANCODE_2, common::key_named("2")},
    {SDL_SCANCODE_3, common::key_named("3")},
    {SDL_SCANCODE_4, common::key_named("4")},
    {SDL_SCANCODE_5, common::key_named("5")},
    {SDL_SCANCODE_6, common::key_named("6")},
    {SDL_SCANCODE_7, common::key_named("7")},
    {SDL_SCANCODE_8, common::key_named("8")},
    {SDL_SCANCODE_9, common::key_named("9")},
    {SDL_SCANCODE_0, common::key_named("0")},
    {SDL_SCANCODE_MINUS, common::key_named("minus")},
    {SDL_SCANCODE_EQUALS, common::key_named("equals")},
    {SDL_SCANCODE_BACKSPACE, common::key_named("backspace")},
    {SDL_SCANCODE_TAB, common::key_named("tab")},
    {SDL_SCANCODE_Q, common::key_named("q")},
    {SDL_SCANCODE_W, common::key_named("w")},
    {SDL_SCANCODE_E, common::key_named("e")},
    {SDL_SCANCODE_R, common::key_named("r")},
    {SDL_SCANCODE_T, common::key_named("t")},
    {SDL_SCANCODE_Y, common::key_named("y")},
    {SDL_SCANCODE_U, common::key_named("u")},
    {SDL_SCANCODE_I, common::key_named("i")},
    {SDL_SCANCODE_O, common::key_named("o")},
    {SDL_SCANCODE_P, common::key_named("p")},
    {SDL_SCANCODE_LEFTBRACKET, common::key_named("lbracket")},
    {SDL_SCANCODE_RIGHTBRACKET, common::key_named("rbracket")},
    {SDL_SCANCODE_RETURN, common::key_named("enter")},
    {SDL_SCANCODE_LCTRL, common::key_named("lctrl")},
    {SDL_SCANCODE_A, common::key_named("a")},
    {SDL_SCANCODE_S, common::key_named("s")},
    {SDL_SCANCODE_D, common::key_named("d")},
    {SDL_SCANCODE_F, common::key_named("f")},
    {SDL_SCANCODE_G, common::key_named("g")},
    {SDL_SCANCODE_H, common::key_named("h")},
    {SDL_SCANCODE_J, common::key_named("j")},
    {SDL_SCANCODE_K, common::key_named("k")},
    {SDL_SCANCODE_L, common::key_named("l")},
    {SDL_SCANCODE_SEMICOLON, common::key_named("semicolon")},
    {SDL_SCANCODE_APOSTROPHE, common::key_named("apostrophe")},
    {SDL_SCANCODE_GRAVE, common::key_named("grave")},
    {SDL_SCANCODE_LSHIFT, common::key_named("lshift")},
    {SDL_SCANCODE_BACKSLASH, common::key_named("backslash")},
    {SDL_SCANCODE_NONUSHASH, common::key_named("backslash")},
    {SDL_SCANCODE_Z, common::key_named("z")},
    {SDL_SCANCODE_X, common::key_named("x")},
    {SDL_SCANCODE_C, common::key_named("c")},
    {SDL_SCANCODE_V, common::key_named("v")},
    {SDL_SCANCODE_B, common::key_named("b")},
    {SDL_SCANCODE_N, common::key_named("n")},
    {SDL_SCANCODE_M, common::key_named("m")},
    {SDL_SCANCODE_COMMA, common::key_named("comma")},
    {SDL_SCANCODE_PERIOD, common::key_named("period")},
    {SDL_SCANCODE_SLASH, common::key_named("slash")},
    {SDL_SCANCODE_RSHIFT, common::key_named("rshift")},
    {SDL_SCANCODE_KP_MULTIPLY, common::key_named("kp_multiply")},
    {SDL_SCANCODE_LALT, common::key_named("lalt")},
    {SDL_SCANCODE_SPACE, common::key_named("space")},
    {SDL_SCANCODE_CAPSLOCK, common::key_named("capslock")},
    {SDL_SCANCODE_F1, common::key_named("f1")},
    {SDL_SCANCODE_F2, common::key_named("f2")},
    {SDL_SCANCODE_F3, common::key_named("f3")},
    {SDL_SCANCODE_F4, common::key_named("f4")},
    {SDL_SCANCODE_F5, common::key_named("f5")},
    {SDL_SCANCODE_F6, common::key_named("f6")},
    {SDL_SCANCODE_F7, common::key_named("f7")},
    {SDL_SCANCODE_F8, common::key_named("f8")},
    {SDL_SCANCODE_F9, common::key_named("f9")},
    {SDL_SCANCODE_F10, common::key_named("f10")},
    {SDL_SCANCODE_NUMLOCKCLEAR, common::key_named("numlock")},
    {SDL_SCANCODE_SCROLLLOCK, common::key_named("scrolllock")},
    {SDL_SCANCODE_KP_7, common::key_named("kp_7")},
    {SDL_SCANCODE_KP_8, common::key_named("kp_8")},
    {SDL_SCANCODE_KP_9, common::key_named("kp_9")},
    {SDL_SCANCODE_KP_MINUS, common::key_named("kp_minus")},
    {SDL_SCANCODE_KP_4, common::key_named("kp_4")},
    {SDL_SCANCODE_KP_5, common::key_named("kp_5")},
    {SDL_SCANCODE_KP_6, common::key_named("kp_6")},
    {SDL_SCANCODE_KP_PLUS, common::key_named("kp_plus")},
    {SDL_SCANCODE_KP_1, common::key_named("kp_1")},
    {SDL_SCANCODE_KP_2, common::key_named("kp_2")},
    {SDL_SCANCODE_KP_3, common::key_named("kp_3")},
    {SDL_SCANCODE_KP_0, common::key_named("kp_0")},
    {SDL_SCANCODE_KP_PERIOD, common::key_named("kp_period")},
    {SDL_SCANCODE_NONUSBACKSLASH, common::key_named("intl_backslash")},
    {SDL_SCANCODE_F11, common::key_named("f11")},
    {SDL_SCANCODE_F12, common::key_named("f12")},
    {SDL_SCANCODE_INTERNATIONAL2, common::key_named("kana")},
    {SDL_SCANCODE_INTERNATIONAL1, common::key_named("intl_ro")},
    {SDL_SCANCODE_INTERNATIONAL4, common::key_named("convert")},
    {SDL_SCANCODE_INTERNATIONAL5, common::key_named("nonconvert")},
    {SDL_SCANCODE_INTERNATIONAL3, common::key_named("intl_yen")},
    {SDL_SCANCODE_KP_ENTER, common::key_named("kp_enter")},
    {SDL_SCANCODE_RCTRL, common::key_named("rctrl")},
    {SDL_SCANCODE_KP_DIVIDE, common::key_named("kp_divide")},
    {SDL_SCANCODE_PRINTSCREEN, common::key_named("printscreen")},
    {SDL_SCANCODE_RALT, common::key_named("ralt")},
    {SDL_SCANCODE_HOME, common::key_named("home")},
    {SDL_SCANCODE_UP, common::key_named("up")},
    {SDL_SCANCODE_PAGEUP, common::key_named("pageup")},
    {SDL_SCANCODE_LEFT, common::key_named("left")},
    {SDL_SCANCODE_RIGHT, common::key_named("right")},
    {SDL_SCANCODE_END, common::key_named("end")},
    {SDL_SCANCODE_DOWN, common::key_named("down")},
    {SDL_SCANCODE_PAGEDOWN, common::key_named("pagedown")},
    {SDL_SCANCODE_INSERT, common::key_named("insert")},
    {SDL_SCANCODE_DELETE, common::key_named("delete")},
    {SDL_SCANCODE_LGUI, common::key_named("lwin")},
    {SDL_SCANCODE_RGUI, common::key_named("rwin")},
    {SDL_SCANCODE_APPLICATION, common::key_named("menu")},
    {SDL_SCANCODE_PAUSE, common::key_named("pause")},
};

// Spreads the rows over an array with a slot for each scancode. The empty braces give slots
// without a row the default PcKey, the same value pc_key() returns for a scancode out of range.
constexpr std::array<common::PcKey, SDL_NUM_SCANCODES> by_position() {
  std::array<common::PcKey, SDL_NUM_SCANCODES> table{};
  for (const Position& p : kPositions) table[p.scancode] = p.key;
  return table;
}

// constexpr makes the compiler run by_position(), so the array costs no work at start and is ready
// before any static object that is set up at run time.
constexpr auto kByPosition = by_position();

}  // namespace

// Letters first, positions second. On a French AZERTY layout the key printed A sits at
// SDL_SCANCODE_Q but has the keycode SDLK_a, so the first test answers with the letter a and the
// position is not looked at.
common::PcKey pc_key(SDL_Keycode keycode, SDL_Scancode scancode) {
  // SDLK_a to SDLK_z are consecutive, as the ASCII letters are: SDLK_c is 2 past SDLK_a, and 'a' +
  // 2 is c. A Cyrillic keycode misses this range and falls through to the letter rows of the
  // position list.
  if (keycode >= SDLK_a && keycode <= SDLK_z)
    return common::letter_key(static_cast<char>('a' + (keycode - SDLK_a)));
  // The scancode becomes an index next, so values outside the array are turned away here.
  // SDL_SCANCODE_UNKNOWN is 0 and passes, but finds a default slot because no row names it.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return {};
  return kByPosition[scancode];
}

}  // namespace quellix::sdl
