// Reads the console back off the display as text, in either video mode, so that console tests
// can say what the screen shows instead of which bytes were written.
#pragma once

#include <string>

namespace quellix::testing {

// Columns of console text on the current screen: 80 in mode 3, 40 in mode 19.
int console_columns();

// The characters of one console row, trailing blanks dropped. In mode 19 each 8 x 8 cell of the
// frame buffer is matched against the console font: ink is any non-zero byte. A cell that
// matches no glyph reads as '\x01', so a misplaced or garbled glyph cannot pass for text.
std::string console_row(int row);

}  // namespace quellix::testing
