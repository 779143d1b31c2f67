// mkassets [OUTDIR]: writes pics2.pcx, bg2.pcx and SCORE.DAT into OUTDIR, the same bytes on
// every run. With --png DIR it also draws pictures of the two PCX files into DIR; --icons DIR,
// --web-icons DIR and --icon-source FILE write the program's icon for the desktop, for the web
// page (its tab and its manifest) and for its window.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>

#include "game_files.h"
#include "icon.h"

int main(int argc, char** argv) {
  CLI::App app{"Writes the game's pictures and its starting hi-score table."};
  std::string out_dir, png_dir, icons_dir, web_icons_dir, icon_source;
  app.add_option("OUTDIR", out_dir, "where the game's data files go");
  app.add_option("--png", png_dir, "also write pics2.png and bg2.png, three times enlarged, here");
  app.add_option("--icons", icons_dir, "also write the icon, NxN/apps/quellix.png, here");
  app.add_option("--web-icons", web_icons_dir,
                 "also write the web page's icons, icon-N.png and favicon.ico, here");
  app.add_option("--icon-source", icon_source, "also write the icon's pixels as C++ here");
  CLI11_PARSE(app, argc, argv);
  if (out_dir.empty() && png_dir.empty() && icons_dir.empty() && web_icons_dir.empty() &&
      icon_source.empty()) {
    std::cerr << "mkassets: nothing to write; give OUTDIR, --png, --icons, --web-icons or "
                 "--icon-source\n";
    return 2;
  }

  std::error_code ec;
  for (const std::string& dir : {out_dir, png_dir, icons_dir, web_icons_dir}) {
    if (dir.empty()) continue;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      std::cerr << "mkassets: cannot create " << dir << ": " << ec.message() << "\n";
      return 1;
    }
  }
  std::string error;
  if ((!out_dir.empty() && !quellix::assets::write_game_files(out_dir, &error)) ||
      (!png_dir.empty() && !quellix::assets::write_renderings(png_dir, &error)) ||
      (!icons_dir.empty() && !quellix::assets::write_icons(icons_dir, &error)) ||
      (!web_icons_dir.empty() && !quellix::assets::write_web_icons(web_icons_dir, &error)) ||
      (!icon_source.empty() && !quellix::assets::write_icon_source(icon_source, &error))) {
    std::cerr << "mkassets: " << error << "\n";
    return 1;
  }
  return 0;
}
