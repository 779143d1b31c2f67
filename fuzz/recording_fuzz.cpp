// The recording reader on any bytes at all: a recording comes by mail, by a link, as an upload.
// Whatever the bytes, the reader refuses them with its reason, or gives a recording whose events,
// read again as a replay reads them, end as its check said: with the run's end, or, cut off, at
// the clock it gave.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "memory_file.h"
#include "recording_file.h"

using namespace quellix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const replay::RecordingRead read = replay::decode_recording(bytes);
  if (!read.recording) {
    if (read.error.empty()) fuzz::finding("refused without a reason");
    return 0;
  }
  if (!read.error.empty()) fuzz::finding("a recording with an error: " + read.error);
  const replay::Recording& recording = *read.recording;
  replay::RecordedEvents events(recording);
  std::optional<replay::Decoded> last;
  bool ended = false;
  while (const auto event = events.next()) {
    if (ended) fuzz::finding("events after the run's end");
    ended = event->event == replay::Event::kEnd || event->event == replay::Event::kFinish;
    last = event;
  }
  if (!recording.cut_off && !ended) fuzz::finding("a whole recording without the run's end");
  if (!last) fuzz::finding("a recording of no events");
  const std::uint64_t end = last->event == replay::Event::kEnd ? last->clock : events.clock();
  if (ended && end != recording.end_us) fuzz::finding("its end is not where the check put it");
  if (!ended && events.clock() != recording.end_us)
    fuzz::finding("its cut is not where the check put it");
  return 0;
}
