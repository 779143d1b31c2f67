// The PC keyboard's keys, each under one name: the one table of set-1 keys. Input scripts name
// keys by it; the desktop's and the page's own tables map their platform's keys onto it.
#pragma once

#include <span>
#include <string_view>

#include "pc_key.h"

namespace quellix::common {

// A key of the PC keyboard under its one name.
struct NamedKey {
  std::string_view name;
  PcKey key;
};

// Every key of a 102-key PC keyboard (and the few Japanese ones that set 1 knows), each once.
inline constexpr NamedKey kKeys[] = {
    {"esc", {0, 0x01}},
    {"1", {0, 0x02}},
    {"2", {0, 0x03}},
    {"3", {0, 0x04}},
    {"4", {0, 0x05}},
    {"5", {0, 0x06}},
    {"6", {0, 0x07}},
    {"7", {0, 0x08}},
    {"8", {0, 0x09}},
    {"9", {0, 0x0A}},
    {"0", {0, 0x0B}},
    {"minus", {0, 0x0C}},
    {"equals", {0, 0x0D}},
    {"backspace", {0, 0x0E}},
    {"tab", {0, 0x0F}},
    {"q", {0, 0x10}},
    {"w", {0, 0x11}},
    {"e", {0, 0x12}},
    {"r", {0, 0x13}},
    {"t", {0, 0x14}},
    {"y", {0, 0x15}},
    {"u", {0, 0x16}},
    {"i", {0, 0x17}},
    {"o", {0, 0x18}},
    {"p", {0, 0x19}},
    {"lbracket", {0, 0x1A}},
    {"rbracket", {0, 0x1B}},
    {"enter", {0, 0x1C}},
    {"lctrl", {0, 0x1D}},
    {"a", {0, 0x1E}},
    {"s", {0, 0x1F}},
    {"d", {0, 0x20}},
    {"f", {0, 0x21}},
    {"g", {0, 0x22}},
    {"h", {0, 0x23}},
    {"j", {0, 0x24}},
    {"k", {0, 0x25}},
    {"l", {0, 0x26}},
    {"semicolon", {0, 0x27}},
    {"apostrophe", {0, 0x28}},
    {"grave", {0, 0x29}},
    {"lshift", {0, 0x2A}},
    {"backslash", {0, 0x2B}},
    {"z", {0, 0x2C}},
    {"x", {0, 0x2D}},
    {"c", {0, 0x2E}},
    {"v", {0, 0x2F}},
    {"b", {0, 0x30}},
    {"n", {0, 0x31}},
    {"m", {0, 0x32}},
    {"comma", {0, 0x33}},
    {"period", {0, 0x34}},
    {"slash", {0, 0x35}},
    {"rshift", {0, 0x36}},
    {"kp_multiply", {0, 0x37}},
    {"lalt", {0, 0x38}},
    {"space", {0, 0x39}},
    {"capslock", {0, 0x3A}},
    {"f1", {0, 0x3B}},
    {"f2", {0, 0x3C}},
    {"f3", {0, 0x3D}},
    {"f4", {0, 0x3E}},
    {"f5", {0, 0x3F}},
    {"f6", {0, 0x40}},
    {"f7", {0, 0x41}},
    {"f8", {0, 0x42}},
    {"f9", {0, 0x43}},
    {"f10", {0, 0x44}},
    {"numlock", {0, 0x45}},
    {"scrolllock", {0, 0x46}},
    {"kp_7", {0, 0x47}},
    {"kp_8", {0, 0x48}},
    {"kp_9", {0, 0x49}},
    {"kp_minus", {0, 0x4A}},
    {"kp_4", {0, 0x4B}},
    {"kp_5", {0, 0x4C}},
    {"kp_6", {0, 0x4D}},
    {"kp_plus", {0, 0x4E}},
    {"kp_1", {0, 0x4F}},
    {"kp_2", {0, 0x50}},
    {"kp_3", {0, 0x51}},
    {"kp_0", {0, 0x52}},
    {"kp_period", {0, 0x53}},
    // The ISO keyboard's extra key, left of Z.
    {"intl_backslash", {0, 0x56}},
    {"f11", {0, 0x57}},
    {"f12", {0, 0x58}},
    // The Japanese keyboard's own keys.
    {"kana", {0, 0x70}},
    {"intl_ro", {0, 0x73}},
    {"convert", {0, 0x79}},
    {"nonconvert", {0, 0x7B}},
    {"intl_yen", {0, 0x7D}},
    // The keys the 101-key keyboard added, or doubled, send their old twin's code behind 0xE0.
    {"kp_enter", {0xE0, 0x1C}},
    {"rctrl", {0xE0, 0x1D}},
    {"kp_divide", {0xE0, 0x35}},
    {"printscreen", kPrintScreen},
    {"ralt", {0xE0, 0x38}},
    {"home", {0xE0, 0x47}},
    {"up", {0xE0, 0x48}},
    {"pageup", {0xE0, 0x49}},
    {"left", {0xE0, 0x4B}},
    {"right", {0xE0, 0x4D}},
    {"end", {0xE0, 0x4F}},
    {"down", {0xE0, 0x50}},
    {"pagedown", {0xE0, 0x51}},
    {"insert", {0xE0, 0x52}},
    {"delete", {0xE0, 0x53}},
    {"lwin", {0xE0, 0x5B}},
    {"rwin", {0xE0, 0x5C}},
    {"menu", {0xE0, 0x5D}},
    {"pause", kPause},
};

// The key called name (lower case), or nullptr.
const NamedKey* find_key(std::string_view name);
inline std::span<const NamedKey> all_keys() { return kKeys; }

// The key called name, for the hosts' tables: a name that is not a key does not compile.
consteval PcKey key_named(std::string_view name) {
  for (const NamedKey& k : kKeys)
    if (k.name == name) return k.key;
  throw "no PC key has this name";
}

// The key that carries the letter on a US keyboard (a to z, either case); unknown otherwise.
// Letters follow the player's layout: the key printed A types A on any layout.
PcKey letter_key(char letter);

}  // namespace quellix::common
