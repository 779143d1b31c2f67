// The input-script parser on any text at all: it either finds the first malformed line and
// gives no script, or gives a script whose every action is one the runner can carry out as it
// stands, in time order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "memory_file.h"
#include "script.h"

using namespace quellix::headless;
using quellix::fuzz::finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParseResult parsed = parse_script(text);
  if (parsed.error) {
    if (!parsed.script.actions.empty()) finding("a malformed script with actions");
    if (parsed.error->line < 1) finding("an error on line " + std::to_string(parsed.error->line));
    if (parsed.error->message.empty()) finding("an error without a message");
    return 0;
  }
  std::uint64_t last = 0;
  for (const Action& a : parsed.script.actions) {
    if (a.at_us < last) finding("actions out of time order");
    last = a.at_us;
    if (a.line < 1) finding("an action from line " + std::to_string(a.line));
    switch (a.kind) {
      case Action::Kind::kMouse:
        if (a.x < 0 || a.x >= kScreenWidth || a.y < 0 || a.y >= kScreenHeight)
          finding("the mouse off the screen");
        break;
      case Action::Kind::kButtonDown:
      case Action::Kind::kButtonUp:
        if (a.button != quellix::common::MouseButtons::kLeft &&
            a.button != quellix::common::MouseButtons::kRight &&
            a.button != quellix::common::MouseButtons::kMiddle)
          finding("no such button");
        break;
      case Action::Kind::kKeyDown:
      case Action::Kind::kKeyUp:
        if (!a.key) finding("a key action without a key");
        break;
      case Action::Kind::kShot:
        if (a.file.empty()) finding("a shot without a file");
        if (a.scale < 1 || a.scale > kMaxShotScale) finding("a shot at scale out of range");
        break;
    }
  }
  if (parsed.script.end_us < last) finding("the script ends before its last action");
  return 0;
}
