#include "key_codes.h"

#include <array>

namespace quellix::web {

namespace {

using keys::PcKey;

struct Code {
  std::string_view code;
  PcKey key;
};

// Every key of a 102-key PC keyboard (and the few Japanese ones that set 1 knows) by the name
// the browser gives its position.
constexpr std::array kCodes = {
    Code{"Escape", {0, 0x01}},
    Code{"Digit1", {0, 0x02}},
    Code{"Digit2", {0, 0x03}},
    Code{"Digit3", {0, 0x04}},
    Code{"Digit4", {0, 0x05}},
    Code{"Digit5", {0, 0x06}},
    Code{"Digit6", {0, 0x07}},
    Code{"Digit7", {0, 0x08}},
    Code{"Digit8", {0, 0x09}},
    Code{"Digit9", {0, 0x0A}},
    Code{"Digit0", {0, 0x0B}},
    Code{"Minus", {0, 0x0C}},
    Code{"Equal", {0, 0x0D}},
    Code{"Backspace", {0, 0x0E}},
    Code{"Tab", {0, 0x0F}},
    Code{"KeyQ", {0, 0x10}},
    Code{"KeyW", {0, 0x11}},
    Code{"KeyE", {0, 0x12}},
    Code{"KeyR", {0, 0x13}},
    Code{"KeyT", {0, 0x14}},
    Code{"KeyY", {0, 0x15}},
    Code{"KeyU", {0, 0x16}},
    Code{"KeyI", {0, 0x17}},
    Code{"KeyO", {0, 0x18}},
    Code{"KeyP", {0, 0x19}},
    Code{"BracketLeft", {0, 0x1A}},
    Code{"BracketRight", {0, 0x1B}},
    Code{"Enter", {0, 0x1C}},
    Code{"ControlLeft", {0, 0x1D}},
    Code{"KeyA", {0, 0x1E}},
    Code{"KeyS", {0, 0x1F}},
    Code{"KeyD", {0, 0x20}},
    Code{"KeyF", {0, 0x21}},
    Code{"KeyG", {0, 0x22}},
    Code{"KeyH", {0, 0x23}},
    Code{"KeyJ", {0, 0x24}},
    Code{"KeyK", {0, 0x25}},
    Code{"KeyL", {0, 0x26}},
    Code{"Semicolon", {0, 0x27}},
    Code{"Quote", {0, 0x28}},
    Code{"Backquote", {0, 0x29}},
    Code{"ShiftLeft", {0, 0x2A}},
    // The ISO keyboard's key beside Enter is reported here too: it sits where the US one is.
    Code{"Backslash", {0, 0x2B}},
    Code{"KeyZ", {0, 0x2C}},
    Code{"KeyX", {0, 0x2D}},
    Code{"KeyC", {0, 0x2E}},
    Code{"KeyV", {0, 0x2F}},
    Code{"KeyB", {0, 0x30}},
    Code{"KeyN", {0, 0x31}},
    Code{"KeyM", {0, 0x32}},
    Code{"Comma", {0, 0x33}},
    Code{"Period", {0, 0x34}},
    Code{"Slash", {0, 0x35}},
    Code{"ShiftRight", {0, 0x36}},
    Code{"NumpadMultiply", {0, 0x37}},
    Code{"AltLeft", {0, 0x38}},
    Code{"Space", {0, 0x39}},
    Code{"CapsLock", {0, 0x3A}},
    Code{"F1", {0, 0x3B}},
    Code{"F2", {0, 0x3C}},
    Code{"F3", {0, 0x3D}},
    Code{"F4", {0, 0x3E}},
    Code{"F5", {0, 0x3F}},
    Code{"F6", {0, 0x40}},
    Code{"F7", {0, 0x41}},
    Code{"F8", {0, 0x42}},
    Code{"F9", {0, 0x43}},
    Code{"F10", {0, 0x44}},
    Code{"NumLock", {0, 0x45}},
    Code{"ScrollLock", {0, 0x46}},
    Code{"Numpad7", {0, 0x47}},
    Code{"Numpad8", {0, 0x48}},
    Code{"Numpad9", {0, 0x49}},
    Code{"NumpadSubtract", {0, 0x4A}},
    Code{"Numpad4", {0, 0x4B}},
    Code{"Numpad5", {0, 0x4C}},
    Code{"Numpad6", {0, 0x4D}},
    Code{"NumpadAdd", {0, 0x4E}},
    Code{"Numpad1", {0, 0x4F}},
    Code{"Numpad2", {0, 0x50}},
    Code{"Numpad3", {0, 0x51}},
    Code{"Numpad0", {0, 0x52}},
    Code{"NumpadDecimal", {0, 0x53}},
    Code{"IntlBackslash", {0, 0x56}},
    Code{"F11", {0, 0x57}},
    Code{"F12", {0, 0x58}},
    Code{"KanaMode", {0, 0x70}},
    Code{"IntlRo", {0, 0x73}},
    Code{"Convert", {0, 0x79}},
    Code{"NonConvert", {0, 0x7B}},
    Code{"IntlYen", {0, 0x7D}},
    // The keys the 101-key keyboard added, or doubled, announce themselves with 0xE0.
    Code{"NumpadEnter", {0xE0, 0x1C}},
    Code{"ControlRight", {0xE0, 0x1D}},
    Code{"NumpadDivide", {0xE0, 0x35}},
    Code{"PrintScreen", keys::kPrintScreen},
    Code{"AltRight", {0xE0, 0x38}},
    Code{"Home", {0xE0, 0x47}},
    Code{"ArrowUp", {0xE0, 0x48}},
    Code{"PageUp", {0xE0, 0x49}},
    Code{"ArrowLeft", {0xE0, 0x4B}},
    Code{"ArrowRight", {0xE0, 0x4D}},
    Code{"End", {0xE0, 0x4F}},
    Code{"ArrowDown", {0xE0, 0x50}},
    Code{"PageDown", {0xE0, 0x51}},
    Code{"Insert", {0xE0, 0x52}},
    Code{"Delete", {0xE0, 0x53}},
    Code{"MetaLeft", {0xE0, 0x5B}},
    Code{"MetaRight", {0xE0, 0x5C}},
    // Older browsers' names for the same two keys.
    Code{"OSLeft", {0xE0, 0x5B}},
    Code{"OSRight", {0xE0, 0x5C}},
    Code{"ContextMenu", {0xE0, 0x5D}},
    Code{"Pause", keys::kPause},
};

}  // namespace

int code_position(std::string_view code) {
  for (std::size_t i = 0; i < kCodes.size(); ++i)
    if (kCodes[i].code == code) return static_cast<int>(i);
  return -1;
}

PcKey pc_key(std::string_view code, std::string_view key) {
  if (key.size() == 1) {
    const PcKey letter = keys::letter_key(key[0]);
    if (letter.known()) return letter;
  }
  const int position = code_position(code);
  return position < 0 ? PcKey{} : kCodes[static_cast<std::size_t>(position)].key;
}

}  // namespace quellix::web
