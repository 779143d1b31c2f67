/*
 * Turns an exit status into a line naming the current folder, or an empty string.
 */
#include "folder_notice.h"

#include <filesystem>
#include <system_error>

#include "data_files.h"

namespace quellix::sdl {

namespace {

constexpr int kFileFailure = 1;

}  // namespace

std::string game_folder_line(int status) {
  if (status != kFileFailure) return {};
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  // A current folder that cannot be found, such as a deleted one, gives no line.
  if (ec) return {};
  return "quellix: the game's files (" + common::data_file_list() + ") are in " + folder.string() +
         "\n";
}

}  // namespace quellix::sdl
