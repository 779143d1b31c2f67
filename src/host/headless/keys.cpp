#include "keys.h"

#include <array>

namespace quellix::headless {

namespace {

using Kind = Key::Kind;
constexpr Kind B = Kind::kBasic;
constexpr Kind E = Kind::kExtended;

constexpr std::uint8_t kExtendedPrefix = 0xE0;
constexpr std::uint8_t kBreakBit = 0x80;

// Scan code set 1 of the 101/102-key keyboard.
constexpr std::array kKeys = {
    Key{"esc", 0x01, B},
    Key{"1", 0x02, B},
    Key{"2", 0x03, B},
    Key{"3", 0x04, B},
    Key{"4", 0x05, B},
    Key{"5", 0x06, B},
    Key{"6", 0x07, B},
    Key{"7", 0x08, B},
    Key{"8", 0x09, B},
    Key{"9", 0x0A, B},
    Key{"0", 0x0B, B},
    Key{"minus", 0x0C, B},
    Key{"equals", 0x0D, B},
    Key{"backspace", 0x0E, B},
    Key{"tab", 0x0F, B},
    Key{"q", 0x10, B},
    Key{"w", 0x11, B},
    Key{"e", 0x12, B},
    Key{"r", 0x13, B},
    Key{"t", 0x14, B},
    Key{"y", 0x15, B},
    Key{"u", 0x16, B},
    Key{"i", 0x17, B},
    Key{"o", 0x18, B},
    Key{"p", 0x19, B},
    Key{"lbracket", 0x1A, B},
    Key{"rbracket", 0x1B, B},
    Key{"enter", 0x1C, B},
    Key{"lctrl", 0x1D, B},
    Key{"a", 0x1E, B},
    Key{"s", 0x1F, B},
    Key{"d", 0x20, B},
    Key{"f", 0x21, B},
    Key{"g", 0x22, B},
    Key{"h", 0x23, B},
    Key{"j", 0x24, B},
    Key{"k", 0x25, B},
    Key{"l", 0x26, B},
    Key{"semicolon", 0x27, B},
    Key{"apostrophe", 0x28, B},
    Key{"grave", 0x29, B},
    Key{"lshift", 0x2A, B},
    Key{"backslash", 0x2B, B},
    Key{"z", 0x2C, B},
    Key{"x", 0x2D, B},
    Key{"c", 0x2E, B},
    Key{"v", 0x2F, B},
    Key{"b", 0x30, B},
    Key{"n", 0x31, B},
    Key{"m", 0x32, B},
    Key{"comma", 0x33, B},
    Key{"period", 0x34, B},
    Key{"slash", 0x35, B},
    Key{"rshift", 0x36, B},
    Key{"kp_multiply", 0x37, B},
    Key{"lalt", 0x38, B},
    Key{"space", 0x39, B},
    Key{"capslock", 0x3A, B},
    Key{"f1", 0x3B, B},
    Key{"f2", 0x3C, B},
    Key{"f3", 0x3D, B},
    Key{"f4", 0x3E, B},
    Key{"f5", 0x3F, B},
    Key{"f6", 0x40, B},
    Key{"f7", 0x41, B},
    Key{"f8", 0x42, B},
    Key{"f9", 0x43, B},
    Key{"f10", 0x44, B},
    Key{"numlock", 0x45, B},
    Key{"scrolllock", 0x46, B},
    Key{"kp_7", 0x47, B},
    Key{"kp_8", 0x48, B},
    Key{"kp_9", 0x49, B},
    Key{"kp_minus", 0x4A, B},
    Key{"kp_4", 0x4B, B},
    Key{"kp_5", 0x4C, B},
    Key{"kp_6", 0x4D, B},
    Key{"kp_plus", 0x4E, B},
    Key{"kp_1", 0x4F, B},
    Key{"kp_2", 0x50, B},
    Key{"kp_3", 0x51, B},
    Key{"kp_0", 0x52, B},
    Key{"kp_period", 0x53, B},
    Key{"f11", 0x57, B},
    Key{"f12", 0x58, B},
    // The keys the 101-key keyboard added send their old twin's code behind 0xE0.
    Key{"kp_enter", 0x1C, E},
    Key{"rctrl", 0x1D, E},
    Key{"kp_divide", 0x35, E},
    Key{"ralt", 0x38, E},
    Key{"home", 0x47, E},
    Key{"up", 0x48, E},
    Key{"pageup", 0x49, E},
    Key{"left", 0x4B, E},
    Key{"right", 0x4D, E},
    Key{"end", 0x4F, E},
    Key{"down", 0x50, E},
    Key{"pagedown", 0x51, E},
    Key{"insert", 0x52, E},
    Key{"delete", 0x53, E},
    Key{"lwin", 0x5B, E},
    Key{"rwin", 0x5C, E},
    Key{"menu", 0x5D, E},
    Key{"pause", 0x45, Kind::kPause},
};

struct CharKey {
  char ch;
  std::string_view key;
};
constexpr std::array kPunctuation = {
    CharKey{' ', "space"},       CharKey{'-', "minus"},    CharKey{'=', "equals"},
    CharKey{'[', "lbracket"},    CharKey{']', "rbracket"}, CharKey{';', "semicolon"},
    CharKey{'\'', "apostrophe"}, CharKey{'`', "grave"},    CharKey{'\\', "backslash"},
    CharKey{',', "comma"},       CharKey{'.', "period"},   CharKey{'/', "slash"},
};

}  // namespace

std::span<const Key> all_keys() { return kKeys; }

const Key* find_key(std::string_view name) {
  for (const Key& key : kKeys) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

const Key* key_for_char(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return find_key(std::string_view(&c, 1));
  for (const CharKey& p : kPunctuation) {
    if (p.ch == c) return find_key(p.key);
  }
  return nullptr;
}

std::vector<std::uint8_t> press_bytes(const Key& key) {
  switch (key.kind) {
    case Kind::kBasic:
      return {key.code};
    case Kind::kExtended:
      return {kExtendedPrefix, key.code};
    case Kind::kPause:
      // Pause has no break code: the keyboard sends a Ctrl+NumLock make and break behind
      // 0xE1 prefixes, all at once, the moment the key goes down.
      return {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
  }
  return {};
}

std::vector<std::uint8_t> release_bytes(const Key& key) {
  switch (key.kind) {
    case Kind::kBasic:
      return {static_cast<std::uint8_t>(key.code | kBreakBit)};
    case Kind::kExtended:
      return {kExtendedPrefix, static_cast<std::uint8_t>(key.code | kBreakBit)};
    case Kind::kPause:
      return {};
  }
  return {};
}

}  // namespace quellix::headless
