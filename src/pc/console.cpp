// Standard output and standard error, which on a PC also land on the console.
#include <cstdio>

#include "state.h"

namespace quellix::pc {

namespace {

void write_to(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
  detail::console_write(text);
  // Empty text changes none of this: a key already read still counts as the answer, and an open
  // line stays open.
  if (!text.empty()) {
    detail::machine().console_answered = false;
    // Writing "ab" leaves the line open; a newline after it closes the line.
    detail::machine().terminal_line_open = text.back() != '\n';
    detail::machine().last_stream = stream;
  }
}

}  // namespace

void detail::end_terminal_line() {
  auto& m = machine();
  if (!m.terminal_line_open || !m.last_stream) return;
  std::fputc('\n', m.last_stream);
  std::fflush(m.last_stream);
  // With the flag cleared, a second call does nothing until more text ends without a newline.
  m.terminal_line_open = false;
}

bool console_answered() { return detail::machine().console_answered; }

void write_stdout(std::string_view text) { write_to(stdout, text); }
void write_stderr(std::string_view text) { write_to(stderr, text); }

}  // namespace quellix::pc
