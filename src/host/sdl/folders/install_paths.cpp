#include "install_paths.h"

#include <string_view>

#include "xdg_folders.h"

// The way from the installed program to its data, worked out when the build is configured
// (bin/ to share/quellix). It is relative so that nothing in the program names the folder it
// was built or installed in.
#ifndef QUELLIX_DATA_FROM_PROGRAM
#define QUELLIX_DATA_FROM_PROGRAM "../share/quellix"
#endif

namespace quellix::sdl {

namespace fs = std::filesystem;

std::vector<fs::path> data_folder_candidates(const fs::path& program_folder) {
  return {(program_folder / QUELLIX_DATA_FROM_PROGRAM).lexically_normal(),
          (program_folder / "data").lexically_normal()};
}

std::optional<fs::path> player_folder(const char* xdg_data_home, const char* home) {
  const auto base = xdg_base_folder(xdg_data_home, home, fs::path(".local") / "share");
  if (!base) return std::nullopt;
  return *base / "quellix";
}

}  // namespace quellix::sdl
