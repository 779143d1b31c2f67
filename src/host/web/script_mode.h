// The page under the headless host's virtual clock, played by an input script, so that a test
// can hold the page's pictures against the headless host's for the same script and start time.
#pragma once

#include <string>

namespace quellix::web {

// Runs the game from script_text at the time of day time_text, in the current folder, and tells
// the page how it ended. Returns the program's status (2 for a script or time that is not one).
int run_script(const std::string& script_text, const std::string& time_text);

}  // namespace quellix::web
