#include "key_names.h"

namespace quellix::common {

const NamedKey* find_key(std::string_view name) {
  for (const NamedKey& key : kKeys)
    if (key.name == name) return &key;
  return nullptr;
}

PcKey letter_key(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return {};
  // Each letter's key is named by its letter.
  return find_key(std::string_view(&letter, 1))->key;
}

}  // namespace quellix::common
