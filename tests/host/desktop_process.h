// What the tests that run the desktop program on a virtual X server share: starting the server,
// starting and ending processes, and waiting.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quellix::testing {

// Whether a program of that name is on $PATH.
bool on_path(const std::string& name);

// Starts args[0] with the arguments in dir (empty: here), with no input; what it prints goes to
// log (empty: nowhere). Every descriptor but keep_fd is closed in it.
pid_t spawn(const std::vector<std::string>& args, const std::filesystem::path& dir,
            int keep_fd = -1, const std::filesystem::path& log = {});

// Waits for the process's own end: its exit status, or 128 + the signal that ended it; -1 when
// there is no such process. pid is -1 afterwards.
int wait_for(pid_t& pid);
// Ends the process (SIGTERM) and waits for it; pid is -1 afterwards.
void stop(pid_t& pid);

// Starts Xvfb with one screen of width x height on a free display and points $DISPLAY at it, for
// SDL's X11 driver; server is its process, options more of the server's own. False when the
// server did not say its display.
bool start_virtual_display(int width, int height, pid_t& server,
                           const std::vector<std::string>& options = {});

// Waits until ready() holds, looking every 50 ms; false when it never did within ms.
bool eventually(const std::function<bool()>& ready, int ms = 5000);
void pause_ms(int ms);

}  // namespace quellix::testing
