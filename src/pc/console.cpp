// Standard output and standard error, which on a PC also land on the console.
#include <cstdio>

#include "state.h"

namespace quellix::pc {

void write_stdout(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  detail::console_write(text);
}

void write_stderr(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  detail::console_write(text);
}

}  // namespace quellix::pc
