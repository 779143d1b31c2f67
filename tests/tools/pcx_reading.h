// Reading the generated files back: with the game's own loader, and the way a standard
// picture tool reads a PCX file, row by row.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quellix::testing {

// Works in dir until the object goes, then returns to where the test was.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

struct Loaded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // the first width * height bytes of the buffer
};
// The game's muistiin into buffer n from the current directory; the buffer is freed again.
Loaded load_with_game(const char* name, int n);

// A PCX file as a standard reader sees it. problem is empty when the file is well formed:
// a 128-byte header, runs that never cross a row end, the 0x0C marker and 768 palette bytes
// right after the last row.
struct StandardPcx {
  int manufacturer = 0, version = 0, encoding = 0, bits = 0, planes = 0;
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0, bytes_per_line = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> palette;
  std::string problem;
};
StandardPcx read_standard_pcx(const std::vector<std::uint8_t>& file);

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace quellix::testing
