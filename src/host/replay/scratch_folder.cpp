#include "scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <system_error>

namespace quellix::replay {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const fs::path& pictures_from, const Header& header)
    : previous_(fs::current_path()) {
  std::string pattern = (fs::temp_directory_path() / "quellix-replay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    throw fs::filesystem_error("cannot make a scratch folder", pattern,
                               std::error_code(errno, std::generic_category()));
  }
  path_ = pattern;
  try {
    for (const char* name : {common::kSpriteFile, common::kBackgroundFile}) {
      if (fs::exists(pictures_from / name)) fs::copy_file(pictures_from / name, path_ / name);
    }
    if (header.scores) {
      std::ofstream out(path_ / common::kScoreFile, std::ios::binary);
      out << *header.scores;
      if (!out.flush()) {
        throw fs::filesystem_error("cannot write", path_ / common::kScoreFile,
                                   std::make_error_code(std::errc::io_error));
      }
    }
    fs::current_path(path_);
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    throw;
  }
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  fs::remove_all(path_, ignored);
}

}  // namespace quellix::replay
