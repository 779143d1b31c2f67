// The bytes a PC keyboard (scan code set 1) sends its controller, whatever host reads the keys.
// The keys by name are in key_names.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quellix::common {

// A key as the PC knows it: its set-1 code and the prefix byte sent before it (0 none, 0xE0 for
// the keys the 101-key keyboard added, 0xE1 for Pause). code 0 means the PC has no such key.
struct PcKey {
  std::uint8_t prefix = 0;
  std::uint8_t code = 0;

  bool known() const { return code != 0; }
  friend bool operator==(const PcKey&, const PcKey&) = default;
};

inline constexpr PcKey kPause{0xE1, 0x1D};
inline constexpr PcKey kPrintScreen{0xE0, 0x37};

// The bytes of one keyboard event, in the order the controller receives them.
struct ScanBytes {
  std::array<std::uint8_t, 6> bytes{};
  std::size_t count = 0;

  const std::uint8_t* begin() const { return bytes.data(); }
  const std::uint8_t* end() const { return bytes.data() + count; }
};

// The key goes down, or repeats while held (the keyboard's typematic repeat sends the make code
// again; Pause does not repeat).
ScanBytes make_bytes(PcKey key);
ScanBytes repeat_bytes(PcKey key);
// The key comes up: the break code (code | 0x80) after the prefix. Pause sends its whole
// sequence on the press and nothing here.
ScanBytes break_bytes(PcKey key);

}  // namespace quellix::common
