// How the window opens: as it was left last time, then as the command line asks.
#pragma once

#include <optional>

#include "options.h"
#include "settings.h"
#include "viewport.h"

namespace quellix::sdl {

// The saved settings with the command line's choices laid over them: --window gives the size
// and a window rather than fullscreen (unless --fullscreen is given too), --fullscreen and
// --integer-scale switch those on.
WindowSettings with_options(WindowSettings saved, const Options& options);

// The window's size no larger than the display's usable area (usable: its size less panels and
// docks; none when the system could not say), and never below the smallest window the game
// allows. Where the display is unknown, a size that very large displays have is the most.
inline constexpr int kUnknownDisplayWidth = 3840;
inline constexpr int kUnknownDisplayHeight = 2160;
WindowSettings within_display(WindowSettings settings, std::optional<common::Rect> usable);

// The settings file of this user (settings_path of the environment), read; the defaults when
// there is none. Saves that were cut off beside it are cleared away.
WindowSettings load_window_settings();
// Writes them back for the next run; a failure is told on the terminal and is no more.
void save_window_settings(const WindowSettings& settings);

}  // namespace quellix::sdl
