// Files that must survive a crash: written whole beside the old one, then swapped in.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "state.h"

namespace quellix::pc {

bool replace_file(const char* name, std::string_view bytes) {
  // The new contents go to a file of their own first and replace the old file only once every
  // byte is safely on disk: a full disk or a crash half-way must never cost the player the old
  // file, nor leave one that the next start cannot read.
  const std::string temporary = std::string(name) + ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;

  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fflush(file) == 0 && ok;
  ok = ::fsync(fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), name) == 0;
  if (!ok) {
    std::remove(temporary.c_str());
    return false;
  }
  if (detail::machine().host) detail::machine().host->file_saved(name);
  return true;
}

}  // namespace quellix::pc
