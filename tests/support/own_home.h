// The home of its own every test program runs with (own_home.cpp).
#pragma once

#include <filesystem>

namespace quellix::testing {

// The base folders it sets, each with its place in that home.
inline constexpr const char* kOwnBaseFolders[][2] = {
    {"XDG_CONFIG_HOME", ".config"},
    {"XDG_DATA_HOME", ".local/share"},
    {"XDG_CACHE_HOME", ".cache"},
    {"XDG_STATE_HOME", ".local/state"},
};

// The temporary folder HOME points at, made before any test starts.
const std::filesystem::path& own_home_path();

}  // namespace quellix::testing
