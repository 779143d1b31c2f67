// The DAC's colours as a screen shows them. The DAC keeps six bits a component; eight-bit
// pictures get them with the top bits repeated below, so that 0 stays black and 63 is full 255.
#pragma once

#include <cstdint>

namespace quellix::pc {

// One six-bit component (0..63) as eight bits.
constexpr std::uint32_t eight_bit(std::uint32_t six) { return (six << 2) | (six >> 4); }

// One DAC entry (red, green, blue, six bits each) as 0xRRGGBB.
constexpr std::uint32_t dac_rgb(const std::uint8_t* rgb6) {
  return (eight_bit(rgb6[0]) << 16) | (eight_bit(rgb6[1]) << 8) | eight_bit(rgb6[2]);
}

}  // namespace quellix::pc
