#include "pc_key.h"

#include <initializer_list>

namespace quellix::keys {

namespace {

// The set-1 codes of the US keyboard's letter keys, a to z.
constexpr std::uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                       0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                       0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

ScanBytes bytes(std::initializer_list<std::uint8_t> list) {
  ScanBytes out;
  for (std::uint8_t b : list) out.bytes[out.count++] = b;
  return out;
}

}  // namespace

PcKey letter_key(char letter) {
  if (letter >= 'a' && letter <= 'z') return {0, kLetters[letter - 'a']};
  if (letter >= 'A' && letter <= 'Z') return {0, kLetters[letter - 'A']};
  return {};
}

ScanBytes make_bytes(PcKey key) {
  if (!key.known()) return {};
  if (key == kPause) return bytes({0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5});
  // Print Screen wraps itself in a fake left Shift, so that older software sees "Shift+*".
  if (key == kPrintScreen) return bytes({0xE0, 0x2A, 0xE0, 0x37});
  if (key.prefix) return bytes({key.prefix, key.code});
  return bytes({key.code});
}

ScanBytes repeat_bytes(PcKey key) {
  if (key == kPause) return {};
  if (key == kPrintScreen) return bytes({0xE0, 0x37});
  return make_bytes(key);
}

ScanBytes break_bytes(PcKey key) {
  if (!key.known() || key == kPause) return {};
  if (key == kPrintScreen) return bytes({0xE0, 0xB7, 0xE0, 0xAA});
  const std::uint8_t code = key.code | 0x80;
  if (key.prefix) return bytes({key.prefix, code});
  return bytes({code});
}

}  // namespace quellix::keys
