// The player's recordings: every game the desktop program plays goes into recordings/ in the
// game folder, named by its date and time, and only the newest few are kept.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace quellix::sdl {

inline constexpr const char* kRecordingsFolder = "recordings";
inline constexpr const char* kRecordingExtension = ".qrec";
inline constexpr int kRecordingsKept = 20;

// "2026-12-22_18-05-09.qrec": names that sort as their times do.
std::string recording_name(const std::tm& local);

// Makes folder if needed, removes the oldest recordings there so that with a new one
// kRecordingsKept remain, and returns a free name for the new one. Other files are left alone.
// Throws std::filesystem::filesystem_error.
std::filesystem::path make_room_for_recording(const std::filesystem::path& folder,
                                              const std::tm& local);

}  // namespace quellix::sdl
