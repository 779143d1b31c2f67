// The game's three data files, by the names the game opens them under in its current folder.
// The hosts stock, check, record and copy them by these names; the game keeps its own.
#pragma once

#include <string>

namespace quellix::common {

inline constexpr const char* kSpriteFile = "pics2.pcx";
inline constexpr const char* kBackgroundFile = "bg2.pcx";
inline constexpr const char* kScoreFile = "SCORE.DAT";

// The two pictures, which a rebuild may change; the hi-score table is the player's.
inline constexpr const char* kPictureFiles[] = {kSpriteFile, kBackgroundFile};

// "pics2.pcx, bg2.pcx, SCORE.DAT", for messages that name all three.
inline std::string data_file_list() {
  return std::string(kSpriteFile) + ", " + kBackgroundFile + ", " + kScoreFile;
}

}  // namespace quellix::common
