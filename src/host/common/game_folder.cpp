/*
 * Finds the first candidate folder with a complete set of files, and fills the folder the game
 * plays in from such a set. Pictures are compared byte for byte before any copy, while a score
 * file already there is left alone.
 */
#include "game_folder.h"

#include <fstream>
#include <iterator>
#include <string>

namespace quellix::common {

namespace fs = std::filesystem;

namespace {

bool holds_all(const fs::path& folder) {
  std::error_code ec;
  for (const char* name : kPictureFiles)
    if (!fs::is_regular_file(folder / name, ec)) return false;
  return fs::is_regular_file(folder / kScoreFile, ec);
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool same_file_contents(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // b may not exist yet, and file_size would throw on it, so this test comes first. Comparing
  // sizes then spares reading both files whole when they differ in length.
  if (!fs::is_regular_file(b, ec)) return false;
  if (fs::file_size(a) != fs::file_size(b)) return false;
  return contents(a) == contents(b);
}

}  // namespace

std::optional<fs::path> find_data_folder(const std::vector<fs::path>& candidates) {
  for (const fs::path& folder : candidates)
    if (!folder.empty() && holds_all(folder)) return folder;
  return std::nullopt;
}

void stock_game_folder(const fs::path& data_folder, const fs::path& game_folder) {
  fs::create_directories(game_folder);
  for (const char* name : kPictureFiles) {
    if (!same_file_contents(data_folder / name, game_folder / name))
      fs::copy_file(data_folder / name, game_folder / name, fs::copy_options::overwrite_existing);
  }
  if (!fs::exists(game_folder / kScoreFile))
    fs::copy_file(data_folder / kScoreFile, game_folder / kScoreFile);
}

}  // namespace quellix::common
