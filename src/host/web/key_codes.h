// The browser's keys to the keys of a PC keyboard (pc_key.h).
#pragma once

#include <string_view>

#include "pc_key.h"

namespace quellix::web {

// The key's place among the keys this file knows, by KeyboardEvent.code; -1 for a code the PC
// keyboard has no key for. A key keeps its place while held, whatever the layout does.
int code_position(std::string_view code);

// The PC key for a KeyboardEvent: letters by what the key types (KeyboardEvent.key), so that
// names follow the player's layout, as on the desktop; every other key by its position
// (KeyboardEvent.code), which is what a PC keyboard reports.
common::PcKey pc_key(std::string_view code, std::string_view key);

}  // namespace quellix::web
