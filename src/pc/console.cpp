// Standard output and standard error, which on a PC also land on the console.
#include <cstdio>

#include "state.h"

namespace quellix::pc {

namespace {

void write_to(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
  detail::console_write(text);
}

}  // namespace

void write_stdout(std::string_view text) { write_to(stdout, text); }
void write_stderr(std::string_view text) { write_to(stderr, text); }

}  // namespace quellix::pc
