/*
 * Turns the window's settings into a small text file and back. Loading reads the whole file and
 * hands it to the parser, which splits it into lines and passes each name and value to a step that
 * changes a field only when the value is sound, so the defaults show through wherever the text
 * fails. Saving formats the settings, writes them to a locked temporary in the same folder and
 * renames it over the old file. The cleanup finds leftovers by the same prefix that saving uses,
 * so the two must change together.
 */
#include "settings.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "temporary_file.h"
#include "xdg_folders.h"

namespace quellix::sdl {

namespace fs = std::filesystem;

namespace {

// Window sizes come within kMinWindowWidth... (settings.h). Positions may be negative (a display
// left of the first one).
constexpr int kMaxOffset = 65535;

std::optional<int> to_int(std::string_view text) {
  int value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be a number: "960px" stops from_chars at the p and is refused, as is an
  // empty value.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<bool> to_bool(std::string_view text) {
  if (text == "yes") return true;
  if (text == "no") return false;
  return std::nullopt;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The file is read in binary, so a line ended by CRLF still carries its '\r' here.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A refused value leaves the field as it was, so width=800 followed by width=99999 keeps 800,
// while of two sound lines the later one stands.
void apply(WindowSettings& s, std::string_view name, std::string_view value) {
  if (name == "fullscreen" || name == "integer-scale") {
    if (const auto b = to_bool(value)) (name == "fullscreen" ? s.fullscreen : s.integer_scale) = *b;
    return;
  }
  const auto n = to_int(value);
  if (!n) return;
  if (name == "x" && *n >= -kMaxOffset && *n <= kMaxOffset) s.x = *n;
  if (name == "y" && *n >= -kMaxOffset && *n <= kMaxOffset) s.y = *n;
  if (name == "width" && *n >= kMinWindowWidth && *n <= kMaxWindowSize) s.width = *n;
  if (name == "height" && *n >= kMinWindowHeight && *n <= kMaxWindowSize) s.height = *n;
}

}  // namespace

std::optional<fs::path> settings_path(const char* xdg_config_home, const char* home) {
  const auto base = xdg_base_folder(xdg_config_home, home, ".config");
  if (!base) return std::nullopt;
  return *base / "quellix" / "window.ini";
}

WindowSettings parse_settings(std::string_view text) {
  WindowSettings s;
  while (!text.empty()) {
    const auto eol = text.find('\n');
    const std::string_view line = trim(text.substr(0, eol));
    // Without the npos case, npos + 1 would wrap to 0 and a last line with no newline would be
    // read again for ever.
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (line.empty() || line.front() == '#') continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    apply(s, trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
  }
  // A place means both coordinates.
  if (!s.x || !s.y) s.x = s.y = std::nullopt;
  return s;
}

std::string format_settings(const WindowSettings& s) {
  std::ostringstream out;
  out << "# The Quellix window as it was last left; rewritten whenever the game ends.\n";
  if (s.x && s.y) out << "x=" << *s.x << "\ny=" << *s.y << '\n';
  out << "width=" << s.width << "\nheight=" << s.height << '\n'
      << "fullscreen=" << (s.fullscreen ? "yes" : "no") << '\n'
      << "integer-scale=" << (s.integer_scale ? "yes" : "no") << '\n';
  return out.str();
}

WindowSettings load_settings(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return parse_settings(text);
}

namespace {

// Where a save is written before it replaces the file: hidden, beside it, one of its own for
// every save.
std::string temporary_prefix(const fs::path& path) { return "." + path.filename().string() + "-"; }

}  // namespace

bool save_settings(const fs::path& path, const WindowSettings& settings, std::string& error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    error = "cannot make " + path.parent_path().string() + ": " + ec.message();
    return false;
  }
  try {
    // Made in the target's own folder because a rename can replace a file only within one
    // filesystem.
    TemporaryFile temp(path.parent_path(), temporary_prefix(path));
    if (!temp.write_all(format_settings(settings))) {
      error =
          "cannot write " + temp.path().string() + ": " + std::generic_category().message(errno);
      return false;
    }
    fs::rename(temp.path(), path);
    // Called only after the rename: when that throws, the destructor still removes the temporary.
    temp.placed();
  } catch (const fs::filesystem_error& e) {
    error = "cannot replace " + path.string() + ": " + e.code().message();
    return false;
  }
  return true;
}

void remove_left_behind_saves(const fs::path& path) {
  remove_left_behind(path.parent_path(), temporary_prefix(path));
  // Earlier versions wrote every save under one name, unlocked.
  fs::path old = path;
  old += ".new";
  std::error_code ec;
  const auto written = fs::last_write_time(old, ec);
  // A missing file sets ec, and nothing is removed; symlink_status does not follow links, so a
  // link of this name stays.
  if (!ec && fs::is_regular_file(fs::symlink_status(old, ec)) &&
      fs::file_time_type::clock::now() - written >= kLeftBehindAfter)
    fs::remove(old, ec);
}

}  // namespace quellix::sdl
