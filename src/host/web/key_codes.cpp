/*
 * Translates a browser key event into a PC key with one constant table, searched from its start.
 * The table serves two questions: code_position gives the index of a physical key, and pc_key
 * gives the key it stands for. pc_key tries the typed letter first and falls back on the table, so
 * the two can disagree about a key when the layout moves letters. There is no state, and a call's
 * answer depends on its arguments alone.
 */
#include "key_codes.h"

#include <array>

#include "key_names.h"

namespace quellix::web {

namespace {

using common::PcKey;

// One row of the table. Two rows may hold the same PC key, as MetaLeft and OSLeft do, but a code
// should appear once, since the search stops at the first match.
struct Code {
  // Compared byte for byte with the browser's text, so case matters: "KeyA" is found and "keya" is
  // not.
  std::string_view code;
  PcKey key;
};

// Every key of the PC keyboard by the name the browser gives its position.
constexpr std::array kCodes = {
    Code{"Escape", common::key_named("esc")},
    Code{"Digit1", common::key_named("1")},
    Code{"Digit2", common::key_named("2")},
    Code{"Digit3", common::key_named("3")},
    Code{"Digit4", common::key_named("4")},
    Code{"Digit5", common::key_named("5")},
    Code{"Digit6", common::key_named("6")},
    Code{"Digit7", common::key_named("7")},
    Code{"Digit8", common::key_named("8")},
    Code{"Digit9", common::key_named("9")},
    Code{"Digit0", common::key_named("0")},
    Code{"Minus", common::key_named("minus")},
    Code{"Equal", common::key_named("equals")},
    Code{"Backspace", common::key_named("backspace")},
    Code{"Tab", common::key_named("tab")},
    Code{"KeyQ", common::key_named("q")},
    Code{"KeyW", common::key_named("w")},
    Code{"KeyE", common::key_named("e")},
    Code{"KeyR", common::key_named("r")},
    Code{"KeyT", common::key_named("t")},
    Code{"KeyY", common::key_named("y")},
    Code{"KeyU", common::key_named("u")},
    Code{"KeyI", common::key_named("i")},
    Code{"KeyO", common::key_named("o")},
    Code{"KeyP", common::key_named("p")},
    Code{"BracketLeft", common::key_named("lbracket")},
    Code{"BracketRight", common::key_named("rbracket")},
    Code{"Enter", common::key_named("enter")},
    Code{"ControlLeft", common::key_named("lctrl")},
    Code{"KeyA", common::key_named("a")},
    Code{"KeyS", common::key_named("s")},
    Code{"KeyD", common::key_named("d")},
    Code{"KeyF", common::key_named("f")},
    Code{"KeyG", common::key_named("g")},
    Code{"KeyH", common::key_named("h")},
    Code{"KeyJ", common::key_named("j")},
    Code{"KeyK", common::key_named("k")},
    Code{"KeyL", common::key_named("l")},
    Code{"Semicolon", common::key_named("semicolon")},
    Code{"Quote", common::key_named("apostrophe")},
    Code{"Backquote", common::key_named("grave")},
    Code{"ShiftLeft", common::key_named("lshift")},
    // The ISO keyboard's key beside Enter is reported here too: it sits where the US one is.
    Code{"Backslash", common::key_named("backslash")},
    Code{"KeyZ", common::key_named("z")},
    Code{"KeyX", common::key_named("x")},
    Code{"KeyC", common::key_named("c")},
    Code{"KeyV", common::key_named("v")},
    Code{"KeyB", common::key_named("b")},
    Code{"KeyN", common::key_named("n")},
    Code{"KeyM", common::key_named("m")},
    Code{"Comma", common::key_named("comma")},
    Code{"Period", common::key_named("period")},
    Code{"Slash", common::key_named("slash")},
    Code{"ShiftRight", common::key_named("rshift")},
    Code{"NumpadMultiply", common::key_named("kp_multiply")},
    Code{"AltLeft", common::key_named("lalt")},
    Code{"Space", common::key_named("space")},
    Code{"CapsLock", common::key_named("capslock")},
    Code{"F1", common::key_named("f1")},
    Code{"F2", common::key_named("f2")},
    Code{"F3", common::key_named("f3")},
    Code{"F4", common::key_named("f4")},
    Code{"F5", common::key_named("f5")},
    Code{"F6", common::key_named("f6")},
    Code{"F7", common::key_named("f7")},
    Code{"F8", common::key_named("f8")},
    Code{"F9", common::key_named("f9")},
    Code{"F10", common::key_named("f10")},
    Code{"NumLock", common::key_named("numlock")},
    Code{"ScrollLock", common::key_named("scrolllock")},
    Code{"Numpad7", common::key_named("kp_7")},
    Code{"Numpad8", common::key_named("kp_8")},
    Code{"Numpad9", common::key_named("kp_9")},
    Code{"NumpadSubtract", common::key_named("kp_minus")},
    Code{"Numpad4", common::key_named("kp_4")},
    Code{"Numpad5", common::key_named("kp_5")},
    Code{"Numpad6", common::key_named("kp_6")},
    Code{"NumpadAdd", common::key_named("kp_plus")},
    Code{"Numpad1", common::key_named("kp_1")},
    Code{"Numpad2", common::key_named("kp_2")},
    Code{"Numpad3", common::key_named("kp_3")},
    Code{"Numpad0", common::key_named("kp_0")},
    Code{"NumpadDecimal", common::key_named("kp_period")},
    Code{"IntlBackslash", common::key_named("intl_backslash")},
    Code{"F11", common::key_named("f11")},
    Code{"F12", common::key_named("f12")},
    Code{"KanaMode", common::key_named("kana")},
    Code{"IntlRo", common::key_named("intl_ro")},
    Code{"Convert", common::key_named("convert")},
    Code{"NonConvert", common::key_named("nonconvert")},
    Code{"IntlYen", common::key_named("intl_yen")},
    Code{"NumpadEnter", common::key_named("kp_enter")},
    Code{"ControlRight", common::key_named("rctrl")},
    Code{"NumpadDivide", common::key_named("kp_divide")},
    Code{"PrintScreen", common::key_named("printscreen")},
    Code{"AltRight", common::key_named("ralt")},
    Code{"Home", common::key_named("home")},
    Code{"ArrowUp", common::key_named("up")},
    Code{"PageUp", common::key_named("pageup")},
    Code{"ArrowLeft", common::key_named("left")},
    Code{"ArrowRight", common::key_named("right")},
    Code{"End", common::key_named("end")},
    Code{"ArrowDown", common::key_named("down")},
    Code{"PageDown", common::key_named("pagedown")},
    Code{"Insert", common::key_named("insert")},
    Code{"Delete", common::key_named("delete")},
    Code{"MetaLeft", common::key_named("lwin")},
    Code{"MetaRight", common::key_named("rwin")},
    // Older browsers' names for the same two keys.
    Code{"OSLeft", common::key_named("lwin")},
    Code{"OSRight", common::key_named("rwin")},
    Code{"ContextMenu", common::key_named("menu")},
    Code{"Pause", common::key_named("pause")},
};

}  // namespace

// The result is an index into kCodes and not a scan code: "Escape" gives 0 and "Digit1" gives 1.
// Adding or moving a row shifts the indexes after it, so they should not be stored or written out
// as fixed numbers. MetaLeft and OSLeft have different indexes although they name the same PC key.
int code_position(std::string_view code) {
  for (std::size_t i = 0; i < kCodes.size(); ++i)
    if (kCodes[i].code == code) return static_cast<int>(i);
  // Zero is a real place, so a miss needs a negative value. An empty code also ends here, as no
  // row has an empty name.
  return -1;
}

// On a French layout the key at KeyQ types "a", and the result is the A key, not Q. The typed text
// can differ between a key's press and its release, for instance when the layout is switched in
// between, so a held key is better matched by code_position than by this result.
PcKey pc_key(std::string_view code, std::string_view key) {
  // The size is in bytes. Names such as "Enter" or "Shift" are longer than one, and so is an
  // accented letter in UTF-8; both go on to the lookup by position.
  if (key.size() == 1) {
    const PcKey letter = common::letter_key(key[0]);
    // A letter is returned without looking at the code, so it works even when the code is empty or
    // not in the table. Other single characters fall through: "1" is typed by both Digit1 and
    // Numpad1, and only the code tells them apart.
    if (letter.known()) return letter;
  }
  const int position = code_position(code);
  // The sign is tested before the cast, since -1 as a size_t would index far outside the table.
  return position < 0 ? PcKey{} : kCodes[static_cast<std::size_t>(position)].key;
}

}  // namespace quellix::web
