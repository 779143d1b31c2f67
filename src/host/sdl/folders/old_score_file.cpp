#include "old_score_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "game_folder.h"

namespace quellix::sdl {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& from, const fs::path& to) {
  throw fs::filesystem_error(what, from, to, std::error_code(errno, std::generic_category()));
}

// Moves from to to unless to exists. A plain rename would replace a table that appeared in
// the meantime; renameat2 refuses, and where the file system cannot do that, a hard link
// refuses just the same.
void move_without_replacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EEXIST) return;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
    fail("cannot move the hi-score table", from, to);
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return;
    fail("cannot move the hi-score table", from, to);
  }
  ::unlink(from.c_str());
}

}  // namespace

fs::path old_game_folder(const fs::path& player_folder) { return player_folder / "quellix"; }

void move_old_score_file(const fs::path& player_folder) {
  const fs::path old = old_game_folder(player_folder);
  std::error_code ec;
  if (!fs::is_regular_file(old / common::kScoreFile, ec)) return;
  if (fs::exists(player_folder / common::kScoreFile, ec) || ec) return;
  move_without_replacing(old / common::kScoreFile, player_folder / common::kScoreFile);
  if (fs::exists(old / common::kScoreFile, ec)) return;  // both tables stay
  for (const char* name : common::kPictureFiles) fs::remove(old / name, ec);
  fs::remove(old, ec);  // only when nothing else is left in it
}

}  // namespace quellix::sdl
