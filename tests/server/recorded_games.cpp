/*
 * Plays a scripted game in a temporary folder and hands back the recording and score table it
 * left, then lets tests take such a recording apart and put it together changed. A recording is
 * handled as a header followed by one zlib stream of events. Reading unpacks that stream, and
 * writing keeps the header's bytes and packs a new stream behind them; rewriting does both, with
 * the caller's function applied to each event in between. A failed run or bytes that do not decode
 * end in std::runtime_error.
 */
#include "recorded_games.h"

#include <zlib.h>

#include <stdexcept>

#include "header.h"
#include "recording_file.h"
#include "run_headless.h"

namespace quellix::scores::testing {

using quellix::testing::TempDir;

std::filesystem::path data_folder() { return QUELLIX_DATA_DIR; }

RecordedGame record_game(const std::string& script, const std::string& start,
                         const std::string& table) {
  TempDir dir;
  quellix::testing::copy_game_data(data_folder(), dir.path());
  // Written after the copy, so that this table is the one the game finds even if the data folder
  // brings its own.
  quellix::testing::write_file(dir / "SCORE.DAT", table);
  quellix::testing::write_file(dir / "script.txt", script);
  const auto run = quellix::testing::run_program(
      QUELLIX_HEADLESS, {"--time", start, "--record", "game.qrec", "script.txt"}, dir.path());
  if (run.status != 0) throw std::runtime_error("recording the game failed: " + run.err);
  return {quellix::testing::read_file(dir / "game.qrec"),
          quellix::testing::read_file(dir / "SCORE.DAT")};
}

std::string score_in_table(const std::string& score_dat, const std::string& name) {
  // The line break before and the semicolon after make the whole name match: in kLowTable "P1"
  // finds "1000" and not the row of "P10". A name on the very first line is not found, as no line
  // break precedes it.
  const std::string key = "\n" + name + ";";
  const std::size_t at = score_dat.find(key);
  if (at == std::string::npos) return "";
  const std::size_t from = at + key.size();
  return score_dat.substr(from, score_dat.find(';', from) - from);
}

// The whole event stream, unpacked: the test's recordings are small.
std::string unpacked(const std::string& packed) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw std::runtime_error("zlib would not start");
  // zlib declares its input pointer without const, but inflate only reads from it.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  std::string out;
  char chunk[1 << 14];
  int code = Z_OK;
  while (code == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    code = inflate(&z, Z_NO_FLUSH);
    // avail_out is what inflate left unused of the chunk, so the difference is what it wrote this
    // round.
    out.append(chunk, sizeof chunk - z.avail_out);
    if (code == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  // Comes before the check below so that zlib's memory is released when that throws too.
  inflateEnd(&z);
  // Z_BUF_ERROR means the input ran out before the stream's end: what was unpacked until then is
  // returned, not refused.
  if (code != Z_STREAM_END && code != Z_BUF_ERROR) throw std::runtime_error("a damaged stream");
  return out;
}

std::string events_of(const std::string& recording) {
  const auto read = replay::decode_recording(recording);
  if (!read.recording) throw std::runtime_error("not a recording: " + read.error);
  return unpacked(read.recording->packed);
}

std::string with_events(const std::string& recording, const std::string& events) {
  const std::size_t header = replay::decode_header(recording).length;
  // The worst case for this many bytes. compress then sets size to what it really used, and the
  // resize cuts off the rest, which would otherwise trail the stream as zeros.
  uLongf size = compressBound(events.size());
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(events.data()), events.size());
  packed.resize(size);
  return recording.substr(0, header) + packed;
}

std::string rewrite_events(const std::string& recording,
                           const std::function<bool(replay::Decoded&)>& change) {
  const auto read = replay::decode_recording(recording);
  if (!read.recording) throw std::runtime_error("not a recording: " + read.error);
  // Reader and writer get the same unit, the recording's own, because the header that states it is
  // kept.
  const std::uint32_t unit = read.recording->header.call_clock_us;
  const std::string events = unpacked(read.recording->packed);
  replay::EventReader reader(events, unit);
  replay::EventWriter writer(unit);
  while (!reader.at_end()) {
    auto e = reader.next();
    if (!e) throw std::runtime_error("a malformed event");
    // A dropped event is simply not written; those after it are still read and offered to change.
    if (!change(*e)) continue;
    // Only the fields passed on here reach the new stream: a change to x counts for a kMouse
    // event, but a clock altered on a kKey or kMouse event is lost.
    switch (e->event) {
      case replay::Event::kNow:
        writer.now(e->clock);
        break;
      case replay::Event::kPoll:
      case replay::Event::kWait:
      case replay::Event::kIdle:
        writer.returned(e->event, e->clock);
        break;
      case replay::Event::kKey:
        writer.key(e->byte);
        break;
      case replay::Event::kMouse:
        writer.mouse(e->buttons, e->x, e->y);
        break;
      case replay::Event::kEnd:
        writer.end(e->clock, e->status);
        break;
      case replay::Event::kFinish:
        writer.finish();
        break;
    }
  }
  return with_events(recording, writer.bytes());
}

}  // namespace quellix::scores::testing
