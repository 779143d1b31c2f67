// The XDG base folders: the one an environment variable names when it is an absolute path
// (empty or relative counts as unset), else the default below the home folder.
#pragma once

#include <filesystem>
#include <optional>

namespace quellix::sdl {

// xdg_value: the variable's value (XDG_DATA_HOME, XDG_CONFIG_HOME) or nullptr; below_home: the
// default's place in the home folder (".local/share", ".config"). nullopt when neither is usable.
std::optional<std::filesystem::path> xdg_base_folder(const char* xdg_value, const char* home,
                                                     const std::filesystem::path& below_home);

// This user's home folder: $HOME when it is set and not empty, else the user's entry in the
// password database; nullptr when neither gives one. The game folder and the window's settings
// both start from it.
const char* home_folder();

}  // namespace quellix::sdl
