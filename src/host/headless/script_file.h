// The input script as it lies on disk.
#pragma once

#include <optional>
#include <string>

namespace quellix::headless {

// The whole file, or nothing when it cannot be read: missing, a folder, or failing on the way.
std::optional<std::string> read_script_file(const std::string& path);

}  // namespace quellix::headless
