/*
 * Builds the palette, pictures and scores in memory, then writes them as data files or as enlarged
 * PNG renderings. Both pictures are encoded with the same palette, and the renderings pass through
 * to_rgb to get the colours seen in play. Writing stops at the first failure, which leaves the
 * files already written in place.
 */
#include "game_files.h"

#include <fstream>

#include "background.h"
#include "colour.h"
#include "pcx_writer.h"
#include "png_writer.h"
#include "score_file.h"
#include "sprite_sheet.h"

namespace quellix::assets {

namespace {

constexpr int kRenderingScale = 3;

bool write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                 std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the check below also catches a write that fails
  // only at the end.
  out.close();
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace

std::vector<GameFile> make_game_files() {
  const Palette pal = make_palette();
  const std::string scores = default_score_file();
  return {{kSheetFile, encode_pcx(build_sheet(), pal)},
          {kBackgroundFile, encode_pcx(build_background(), pal)},
          {kScoreFile, std::vector<std::uint8_t>(scores.begin(), scores.end())}};
}

bool write_game_files(const std::filesystem::path& dir, std::string* error) {
  for (const GameFile& f : make_game_files())
    if (!write_bytes(dir / f.name, f.bytes, error)) return false;
  return true;
}

// Palette entry n starts at byte 3n, so index 5 reads bytes 15 to 17, the first landing in the top
// byte of the result. Dividing by 4 drops the two low bits: components 128 to 131 all become 32.
std::vector<std::uint32_t> to_rgb(const Picture& pic, const Palette& pal) {
  std::vector<std::uint32_t> rgb(pic.px.size());
  for (std::size_t i = 0; i < pic.px.size(); ++i) {
    std::uint32_t c = 0;
    for (int k = 0; k < 3; ++k) {
      // The adapter keeps six bits of what the game loads (the file's component / 4).
      const std::uint32_t six = pal[static_cast<std::size_t>(pic.px[i] * 3 + k)] / 4u;
      c = (c << 8) | pc::eight_bit(six);
    }
    rgb[i] = c;
  }
  return rgb;
}

// The second picture is neither built nor written when the first one fails.
bool write_renderings(const std::filesystem::path& dir, std::string* error) {
  const Palette pal = make_palette();
  return png::write_rgb((dir / "pics2.png").string(), kWidth, kHeight, to_rgb(build_sheet(), pal),
                        kRenderingScale, error) &&
         png::write_rgb((dir / "bg2.png").string(), kWidth, kHeight,
                        to_rgb(build_background(), pal), kRenderingScale, error);
}

}  // namespace quellix::assets
