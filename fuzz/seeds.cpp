// fuzz_seeds OUTDIR DATADIR SCRIPT...: the fuzzers' first inputs, all of them our own: the data
// files mkassets wrote, small files of each kind made here, the scripts of the screenshots and
// a few soak scripts. Each fuzzer's go in OUTDIR/<its name>/.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "data_files.h"
#include "event_stream.h"
#include "pcx_writer.h"
#include "recording_file.h"
#include "score_file.h"
#include "soak_script.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A PCX header for a picture of width x height, the rest of its 128 bytes zero.
std::string header(int width, int height) {
  std::string h(128, '\0');
  h[0] = 10;
  h[1] = 5;
  h[2] = 1;
  h[3] = 8;
  h[8] = static_cast<char>((width - 1) & 0xFF);
  h[9] = static_cast<char>((width - 1) >> 8);
  h[10] = static_cast<char>((height - 1) & 0xFF);
  h[11] = static_cast<char>((height - 1) >> 8);
  return h;
}

void pcx_seeds(const fs::path& dir, const fs::path& data) {
  for (const char* name : quellix::common::kPictureFiles) fs::copy_file(data / name, dir / name);
  // Stripes of every colour, run-length coded by our own writer, with its palette.
  quellix::assets::Picture stripes;
  for (int y = 0; y < quellix::assets::kHeight; ++y)
    for (int x = 0; x < quellix::assets::kWidth; ++x)
      stripes.at(x, y) = static_cast<std::uint8_t>((x / 3 + y) & 0xFF);
  quellix::assets::Palette palette{};
  for (int k = 0; k < 768; ++k)
    palette[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k * 7);
  const std::vector<std::uint8_t> encoded = quellix::assets::encode_pcx(stripes, palette);
  write(dir / "stripes.pcx", std::string(encoded.begin(), encoded.end()));
  // Small pictures: single pixels, 192 among them, runs of 1 and 63, a run across a row end.
  std::string small = header(4, 3) + std::string("\x01\xC0\x07") + "\xC1\x09" + "\xFF\x05";
  write(dir / "small.pcx", small + std::string(768, '\x3F'));
  // Cut off inside the pixels, and a header alone.
  write(dir / "cut.pcx", header(320, 200) + "\xC5\x11\x22");
  write(dir / "header.pcx", header(320, 200).substr(0, 12));
  // The largest picture the loader takes: 65,535 pixels.
  write(dir / "largest.pcx", header(65535, 1) + std::string(1040, '\xFF') + "\x33");
}

void score_seeds(const fs::path& dir, const fs::path& data) {
  fs::copy_file(data / quellix::common::kScoreFile, dir / quellix::common::kScoreFile);
  const std::string table = quellix::assets::default_score_file();
  // Bare line feeds, three records, an empty name, a score without digits, no @ at all.
  std::string bare;
  for (char c : table)
    if (c != '\r') bare += c;
  write(dir / "bare_lf.dat", bare);
  write(dir / "three.dat", "ANY HEADER;\r\nA;1;\r\n;22;\r\nC;x;@");
  write(dir / "no_end.dat", "ONLY LOSERS CHEAT!;\r\nNAME;10;\r\n");
  write(dir / "long.dat",
        "H;\nA NAME LONGER THAN FOURTEEN;4294967295123;\n" + std::string(12, 'X') + ";7;@");
}

void script_seeds(const fs::path& dir, const std::vector<fs::path>& scripts) {
  for (const fs::path& script : scripts) fs::copy_file(script, dir / script.filename());
  write(dir / "every_command.txt",
        "# one of each\r\nwait 100\nmouse 319 199\npress LEFT\nrelease left\nclick right\n"
        "keydown Esc\nkeyup esc\ntap kp_enter\ntype Hi There 42\nshot a.png 16\n"
        "tap pause # no release\nend\nwait 5\n");
  write(dir / "malformed.txt", "wait 10\nmouse 320 0\n");
  for (const int seed : {1, 2, 3})
    write(dir / ("soak" + std::to_string(seed) + ".txt"),
          quellix::soak::make_run(static_cast<std::uint64_t>(seed), 10).script);
}

}  // namespace

// Recordings of our own making: whole, with input, ended by the host, cut off, and a stream
// after a header that is not the file's.
void recording_seeds(const fs::path& dir) {
  namespace replay = quellix::replay;
  const replay::Header head{{12, 0, 0, 0}, 1000, {}, {}, std::string("ONLY LOSERS CHEAT!;@")};
  auto file = [&](const fs::path& name, const std::function<void(replay::EventWriter&)>& events,
                  std::size_t cut) {
    {
      replay::RecordingWriter writer(name, head);
      replay::EventWriter w(head.call_clock_us);
      events(w);
      writer.write(w.bytes());
      writer.close();
    }
    if (cut != 0) fs::resize_file(name, fs::file_size(name) - cut);
  };
  auto play = [](replay::EventWriter& w) {
    w.now(0);
    w.mouse(1, 160, 100);
    w.key(0x1E);
    w.returned(replay::Event::kPoll, 1500);
    w.now(20000);
    w.returned(replay::Event::kWait, 30000);
    w.returned(replay::Event::kIdle, 2000000);
  };
  file(
      dir / "whole.qrec",
      [&](replay::EventWriter& w) {
        play(w);
        w.finish();
      },
      0);
  file(
      dir / "ended.qrec",
      [&](replay::EventWriter& w) {
        play(w);
        w.end(2500000, 3);
      },
      0);
  file(
      dir / "cut.qrec",
      [&](replay::EventWriter& w) {
        play(w);
        w.finish();
      },
      6);
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: fuzz_seeds OUTDIR DATADIR [SCRIPT...]\n";
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path data = argv[2];
  try {
    fs::remove_all(out);
    for (const char* name : {"pcx", "score_file", "script", "recording"})
      fs::create_directories(out / name);
    pcx_seeds(out / "pcx", data);
    score_seeds(out / "score_file", data);
    script_seeds(out / "script", std::vector<fs::path>(argv + 3, argv + argc));
    recording_seeds(out / "recording");
  } catch (const std::exception& e) {
    std::cerr << "fuzz_seeds: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
