/*
 * Chooses a base folder purely from the strings it is given, while the home lookup alone reads the
 * environment and the password database.
 */
#include "xdg_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quellix::sdl {

namespace fs = std::filesystem;

std::optional<fs::path> xdg_base_folder(const char* xdg_value, const char* home,
                                        const fs::path& below_home) {
  auto usable = [](const char* path) { return path && fs::path(path).is_absolute(); };
  if (usable(xdg_value)) return fs::path(xdg_value);
  if (usable(home)) return fs::path(home) / below_home;
  return std::nullopt;
}

const char* home_folder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  // pw_dir lies in getpwuid's static storage, so a later lookup may overwrite it.
  const passwd* user = getpwuid(getuid());
  return user ? user->pw_dir : nullptr;
}

}  // namespace quellix::sdl
