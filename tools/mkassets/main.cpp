// mkassets OUTDIR: writes pics2.pcx, bg2.pcx and SCORE.DAT into OUTDIR, the same bytes on
// every run. With --png DIR it also draws pictures of the two PCX files into DIR.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>

#include "game_files.h"

int main(int argc, char** argv) {
  CLI::App app{"Writes the game's pictures and its starting hi-score table."};
  std::string out_dir, png_dir;
  app.add_option("OUTDIR", out_dir, "where the game's data files go")->required();
  app.add_option("--png", png_dir, "also write pics2.png and bg2.png, three times enlarged, here");
  CLI11_PARSE(app, argc, argv);

  std::error_code ec;
  for (const std::string& dir : {out_dir, png_dir}) {
    if (dir.empty()) continue;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      std::cerr << "mkassets: cannot create " << dir << ": " << ec.message() << "\n";
      return 1;
    }
  }
  std::string error;
  if (!quellix::assets::write_game_files(out_dir, &error) ||
      (!png_dir.empty() && !quellix::assets::write_renderings(png_dir, &error))) {
    std::cerr << "mkassets: " << error << "\n";
    return 1;
  }
  return 0;
}
