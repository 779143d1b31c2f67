/*
 * Reads generated files in two independent ways, so that a test can hold each against the picture
 * it expects. load_with_game runs the game's own loader and copies the result out of the global
 * arrays w, h and kuva; InDirectory sets the working directory that loader reads from.
 * read_standard_pcx walks the bytes by the format's rules and puts the first breach it meets in
 * problem.
 */
#include "pcx_reading.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "machine.h"
#include "pcx.h"

namespace quellix::testing {

// previous_ is taken before the change. If dir cannot be entered, current_path throws and the
// working directory stays as it was.
InDirectory::InDirectory(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

InDirectory::~InDirectory() { std::filesystem::current_path(previous_); }

Loaded load_with_game(const char* name, int n) {
  Loaded out;
  try {
    muistiin(name, n);
  } catch (const pc::ProgramEnd& end) {
    ADD_FAILURE() << "the game could not load " << name << " (exit status " << end.status << ")";
    return out;
  }
  out.width = w[n];
  out.height = h[n];
  out.pixels.assign(kuva[n], kuva[n] + out.width * out.height);
  // Freed only after the copy above, and set to null so that no dangling pointer stays in the
  // global array.
  delete[] kuva[n];
  kuva[n] = nullptr;
  return out;
}

namespace {

// Low byte first: 0x3F, 0x01 is 319.
int u16(const std::vector<std::uint8_t>& f, std::size_t at) { return f[at] | (f[at + 1] << 8); }

}  // namespace

StandardPcx read_standard_pcx(const std::vector<std::uint8_t>& file) {
  StandardPcx pcx;
  if (file.size() < 128 + 769) {
    pcx.problem = "shorter than a header and a palette";
    return pcx;
  }
  pcx.manufacturer = file[0];
  pcx.version = file[1];
  pcx.encoding = file[2];
  pcx.bits = file[3];
  pcx.xmin = u16(file, 4);
  pcx.ymin = u16(file, 6);
  pcx.xmax = u16(file, 8);
  pcx.ymax = u16(file, 10);
  pcx.planes = file[65];
  pcx.bytes_per_line = u16(file, 66);

  const int rows = pcx.ymax - pcx.ymin + 1;
  std::size_t at = 128;
  for (int y = 0; y < rows && pcx.problem.empty(); ++y) {
    int filled = 0;
    while (filled < pcx.bytes_per_line) {
      if (at >= file.size()) {
        pcx.problem = "pixel data ends in row " + std::to_string(y);
        break;
      }
      int count = 1;
      std::uint8_t value = file[at++];
      // Every byte from 0xC0 up is a run code here, whatever the game's own loader does.
      if ((value & 0xC0) == 0xC0) {
        count = value & 0x3F;
        value = file[at++];
      }
      // With 320 bytes a line and 318 filled, a run of 3 is refused.
      if (filled + count > pcx.bytes_per_line) {
        pcx.problem = "a run crosses the end of row " + std::to_string(y);
        break;
      }
      pcx.pixels.insert(pcx.pixels.end(), static_cast<std::size_t>(count), value);
      filled += count;
    }
  }
  if (pcx.problem.empty()) {
    // at now stands just past the last row, so exactly the marker and 768 palette bytes must
    // remain.
    if (at + 769 != file.size())
      pcx.problem = "the palette does not follow the last row";
    else if (file[at] != 0x0C)
      pcx.problem = "no 0x0C marker before the palette";
    else
      pcx.palette.assign(file.begin() + static_cast<std::ptrdiff_t>(at) + 1, file.end());
  }
  return pcx;
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened gives an empty vector, not an error.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quellix::testing
