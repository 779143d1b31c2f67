#include "pc_key.h"

#include <initializer_list>

namespace quellix::common {

namespace {

ScanBytes bytes(std::initializer_list<std::uint8_t> list) {
  ScanBytes out;
  for (std::uint8_t b : list) out.bytes[out.count++] = b;
  return out;
}

}  // namespace

ScanBytes make_bytes(PcKey key) {
  if (!key.known()) return {};
  // Pause has no break code: the keyboard sends a Ctrl+NumLock make and break behind 0xE1
  // prefixes, all at once, the moment the key goes down.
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

}  // namespace quellix::common
