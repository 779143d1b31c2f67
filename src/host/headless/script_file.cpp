/*
 * Reads a file's bytes unchanged, a chunk at a time; an empty file gives an empty string, not
 * nullopt.
 */
#include "script_file.h"

#include <cstdio>
#include <filesystem>

namespace quellix::headless {

std::optional<std::string> read_script_file(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string text;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
  // Zero from fread means end or error; only ferror, asked before fclose, tells which.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return text;
}

}  // namespace quellix::headless
