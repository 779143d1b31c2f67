// The keyboard as an input script types on it: the character a `type` line may use, to the PC
// key that types it. Every other key a script names by its name (pc_key.h).
#pragma once

#include "key_names.h"

namespace quellix::headless {

// The key that types c (letters of either case, digits, space, the unshifted punctuation), or
// nullptr. Shift is never involved: the game reads letters as upper case on its own.
const common::NamedKey* key_for_char(char c);

}  // namespace quellix::headless
