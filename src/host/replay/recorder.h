// The recording host: wraps the host that really drives the machine and writes down, at the
// machine's boundary, everything that enters it: each answer of the clock, each keyboard byte,
// each change of the mouse, and where every call began and ended. Whatever host recorded a
// run, any host can play it back.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "event_stream.h"
#include "header.h"
#include "machine.h"
#include "recording_file.h"

namespace quellix::replay {

class Recorder : public pc::Host, public pc::InputTap {
 public:
  // Starts the file at once with header; attaches itself as the machine's input tap.
  Recorder(pc::Host& inner, const std::filesystem::path& file, const Header& header);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  std::uint64_t now_us() override;
  std::uint64_t peek_now_us() override { return inner_.peek_now_us(); }
  void poll() override;
  void wait_until(std::uint64_t until_us) override;
  void idle() override;
  void file_saved(const char* name) override { inner_.file_saved(name); }

  bool scancode(std::uint8_t byte) override;
  bool mouse(std::uint16_t buttons, std::uint16_t x, std::uint16_t y) override;

  // Called each time everything so far is in the file, at least once a second of play.
  void on_flush(std::function<void()> hook) { on_flush_ = std::move(hook); }

  // Completes the file once the run is over; false, with error(), when it could not be written.
  bool finish();
  const std::string& error() const { return file_.error(); }

 private:
  template <typename Call>
  void record_call(Event event, Call call);
  void record_end(const pc::ProgramEnd& end);
  void flush_if_full();

  pc::Host& inner_;
  pc::InputTap* previous_tap_;
  RecordingWriter file_;
  EventWriter events_;
  std::function<void()> on_flush_;
  std::uint64_t flushed_at_ = 0;  // the call clock of the last flush to the file
  bool ended_ = false;
  bool finished_ = false;
  // The mouse as the machine has it; a host may repeat the same state every poll, and only a
  // change is news.
  std::uint16_t buttons_ = 0;
  std::uint16_t x_ = 0;
  std::uint16_t y_ = 0;
};

}  // namespace quellix::replay
