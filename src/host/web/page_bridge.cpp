/*
 * Carries calls between the program and the page's Quellix object. Thin C++ functions turn
 * strings, frames and flags into pointers and ints, and the JavaScript bodies read or fill the
 * program's memory through the heap views. Most calls return at once; the EM_ASYNC_JS ones and
 * sleep_ms suspend the program so that the browser can run. A save goes through take_storage_turn,
 * then store_file or forget_file, then end_storage_turn.
 */
#include "page_bridge.h"

#include <emscripten.h>

#include <algorithm>

namespace quellix::web {

namespace {

// Bytes, with the closing zero included: an event's code or key is cut to at most 63 bytes.
constexpr int kTextLength = 64;
constexpr int kSettingLength = 1024;

// clang-format off
EM_JS(int, js_take_event, (int* numbers, char* code, char* key, int length), {
  var e = Quellix.takeEvent();
  if (!e) return 0;
  var at = numbers >> 2;
  HEAP32[at] = e.button || 0;
  HEAP32[at + 1] = e.x || 0;
  HEAP32[at + 2] = e.y || 0;
  HEAP32[at + 3] = e.width || 0;
  HEAP32[at + 4] = e.height || 0;
  stringToUTF8(e.code || "", code, length);
  stringToUTF8(e.key || "", key, length);
  return e.kind;
});
// A value of 1024 bytes or more gives 0, the same as a missing one, so a setting is never passed
// on cut short.
EM_JS(int, js_page_setting, (const char* name, char* value, int length), {
  var text = Quellix.setting(UTF8ToString(name));
  if (lengthBytesUTF8(text) >= length) return 0;
  stringToUTF8(text, value, length);
  return lengthBytesUTF8(text);
});
EM_JS(int, js_frame_due, (), { return Quellix.frameDue() ? 1 : 0; });
// Heap views count in elements, so the byte address is divided by four. subarray copies nothing:
// the page sees the program's own pixels, which later drawing changes, and must copy what it needs
// beyond the call.
EM_JS(void, js_show_frame, (const std::uint32_t* rgb, int width, int height, int now), {
  Quellix.showFrame(HEAPU32.subarray(rgb >> 2, (rgb >> 2) + width * height), width, height, !!now);
});
EM_JS(void, js_show_paused, (int paused), { Quellix.showPaused(!!paused); });
EM_JS(void, js_show_end, (int status), { Quellix.showEnd(status); });
EM_JS(void, js_show_failure, (const char* message), { Quellix.showFailure(UTF8ToString(message)); });
// The path is turned into a JavaScript string before the wait begins, so the page does not read
// the program's memory for it afterwards.
EM_ASYNC_JS(void, js_take_storage_turn, (const char* path), {
  await Quellix.takeStorageTurn(UTF8ToString(path));
});
EM_ASYNC_JS(void, js_store_file, (const char* path), {
  await Quellix.storeFile(UTF8ToString(path));
});
EM_ASYNC_JS(void, js_forget_file, (const char* path), {
  await Quellix.forgetFile(UTF8ToString(path));
});
EM_JS(void, js_end_storage_turn, (), { Quellix.endStorageTurn(); });
// slice makes a copy here, so a kept shot stays as it was when the frame's memory is used again.
EM_JS(void, js_keep_shot, (const char* name, const std::uint32_t* rgb, int width, int height,
                           int scale), {
  Quellix.keepShot(UTF8ToString(name),
                   HEAPU32.slice(rgb >> 2, (rgb >> 2) + width * height), width, height, scale);
});
EM_ASYNC_JS(void, js_wait_for_input, (int ms, int for_frame), {
  await Quellix.waitForInput(ms, !!for_frame);
});
EM_JS(void, js_script_finished, (int status, const char* message), {
  Quellix.scriptFinished(status, UTF8ToString(message));
});
// Doubles are eight bytes, hence the shift by three for the axes and by two for the buttons.
EM_JS(int, js_read_pad, (double* axes, int* buttons), {
  var pad = Quellix.readPad();
  if (!pad) return 0;
  var at = axes >> 3;
  HEAPF64[at] = pad.x;
  HEAPF64[at + 1] = pad.y;
  HEAPF64[at + 2] = pad.trigger;
  HEAP32[buttons >> 2] = pad.buttons;
  return 1;
});
EM_JS(void, js_watch_pads, (int on), { Quellix.watchPads(!!on); });
EM_JS(void, js_set_keyboard_keys, (const char* rows), { Quellix.setKeyboardKeys(UTF8ToString(rows)); });
EM_JS(void, js_show_keyboard, (int row, int column), { Quellix.showKeyboard(row, column); });
EM_JS(void, js_show_name_entry, (int shown), { Quellix.showNameEntry(!!shown); });
// clang-format on

}  // namespace

PageEvent take_event() {
  int numbers[6] = {};
  char code[kTextLength] = {};
  char key[kTextLength] = {};
  PageEvent event;
  // The page's numbers must match the values of Kind; nothing checks them here. With no event the
  // result is 0, kNone, and the zeroed buffers give empty fields.
  event.kind = static_cast<PageEvent::Kind>(js_take_event(numbers, code, key, kTextLength));
  event.button = numbers[0];
  event.x = numbers[1];
  event.y = numbers[2];
  event.width = numbers[3];
  event.height = numbers[4];
  event.code = code;
  event.key = key;
  return event;
}

std::string page_setting(const char* name) {
  std::string value(kSettingLength, '\0');
  const int length = js_page_setting(name, value.data(), kSettingLength);
  // Drops the unused rest of the buffer along with the closing zero.
  value.resize(static_cast<std::size_t>(std::max(0, length)));
  return value;
}

double page_now_ms() { return emscripten_get_now(); }
bool frame_due() { return js_frame_due() != 0; }
void show_frame(const pc::Frame& frame, bool now) {
  js_show_frame(frame.rgb.data(), frame.width, frame.height, now ? 1 : 0);
}
void show_paused(bool paused) { js_show_paused(paused ? 1 : 0); }
void show_end(int status) { js_show_end(status); }
void show_failure(const std::string& message) { js_show_failure(message.c_str()); }
void take_storage_turn(const std::string& path) { js_take_storage_turn(path.c_str()); }
void store_file(const std::string& path) { js_store_file(path.c_str()); }
void forget_file(const std::string& path) { js_forget_file(path.c_str()); }
void end_storage_turn() { js_end_storage_turn(); }
void keep_shot(const std::string& name, const pc::Frame& frame, int scale) {
  js_keep_shot(name.c_str(), frame.rgb.data(), frame.width, frame.height, scale);
}
void script_finished(int status, const std::string& message) {
  js_script_finished(status, message.c_str());
}
bool read_pad(common::PadReading& reading) {
  double axes[3] = {};
  int buttons = 0;
  // Without a pad the caller's reading is left unchanged.
  if (!js_read_pad(axes, &buttons)) return false;
  reading.stick_x = axes[0];
  reading.stick_y = axes[1];
  reading.trigger = axes[2];
  reading.buttons = static_cast<std::uint32_t>(buttons);
  return true;
}
void watch_pads(bool on) { js_watch_pads(on ? 1 : 0); }
void set_keyboard_keys(const std::string& rows) { js_set_keyboard_keys(rows.c_str()); }
void show_keyboard(int row, int column) { js_show_keyboard(row, column); }
void show_name_entry(bool shown) { js_show_name_entry(shown ? 1 : 0); }
// A loop that waits for the page must call this or wait_for_input; otherwise the browser gets no
// turn and what it waits for cannot happen.
void sleep_ms(int ms) { emscripten_sleep(static_cast<unsigned>(ms)); }
void wait_for_input(int ms, bool for_frame) { js_wait_for_input(ms, for_frame ? 1 : 0); }

}  // namespace quellix::web
