// The picture loader and the palette reader on any bytes at all: a damaged pics2.pcx or bg2.pcx
// may make the game show garbage, but never read or write outside its buffers, and never leave
// a pixel written past width x height.
#include <cstddef>
#include <cstdint>
#include <string>

#include "machine.h"
#include "memory_file.h"
#include "pcx.h"

using namespace quellix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::MemoryFile file;
  file.set(data, size);
  // The first byte of a PCX file is never read by the loader; here it picks the buffer.
  const int luku = size > 0 ? data[0] % kBuffers : 0;
  try {
    muistiin(file.name(), luku);
    usepalette(file.name());
  } catch (const pc::ProgramEnd&) {
    // The game's own failure exit: it said what was wrong and ended, as it should.
  }
  if (unsigned char* picture = kuva[luku]) {
    const unsigned pixels = (static_cast<unsigned>(w[luku]) * h[luku]) & 0xFFFF;
    for (unsigned p = pixels; p < static_cast<unsigned>(kBufferBytes); ++p)
      if (picture[p] != 0)
        fuzz::finding("pixel " + std::to_string(p) + " written past the " + std::to_string(pixels) +
                      " of the picture");
    delete[] picture;
    kuva[luku] = nullptr;
  }
  for (unsigned char component : paletti)
    if (component > 63) fuzz::finding("a palette component above 63");
  return 0;
}
