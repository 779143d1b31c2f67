// The game's three data files, and pictures of them for people to look at.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "palette.h"
#include "picture.h"

namespace quellix::assets {

inline constexpr const char* kSheetFile = "pics2.pcx";
inline constexpr const char* kBackgroundFile = "bg2.pcx";
inline constexpr const char* kScoreFile = "SCORE.DAT";

struct GameFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};
// The files in full, in the order above.
std::vector<GameFile> make_game_files();

// Writes the files into dir, which must exist. Returns false with a reason in *error when a
// file cannot be written.
bool write_game_files(const std::filesystem::path& dir, std::string* error);

// The picture as the game shows it (six bits a component, widened to eight), as 0xRRGGBB.
std::vector<std::uint32_t> to_rgb(const Picture& pic, const Palette& pal);
// pics2.png and bg2.png, scaled three times, into dir.
bool write_renderings(const std::filesystem::path& dir, std::string* error);

}  // namespace quellix::assets
