/*
 * Builds the whole page as one string: a fixed head, then a row for each entry in the order given,
 * or a short notice when there are none. Names, dates and link addresses pass through html_escape
 * on their way in, and url_encode prepares the recording's address to travel inside the Watch
 * link's query. Ranks are printed as the entries carry them; nothing is sorted or counted here.
 */
#include "table_page.h"

namespace quellix::scores {

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Both quote characters are replaced too, so the result fits an attribute quoted either way.
    // Escaping is not idempotent: "&lt;" in the input becomes "&amp;lt;".
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string url_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // A plain char may be negative, and c >> 4 would then index outside kHex. Bytes are encoded
    // one by one, so 0xC3 gives "%C3".
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string table_page(const std::vector<TableEntry>& entries, std::string_view page_url,
                       std::string_view server_base) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Quellix world table</title>\n"
      "<style>body{font-family:monospace;background:#000;color:#ddd;margin:2em}"
      "table{border-collapse:collapse}td,th{padding:.2em .8em;text-align:right}"
      "td.name,th.name{text-align:left}a{color:#8cf}</style>\n"
      "</head>\n<body>\n<h1>Quellix world table</h1>\n"
      "<p>Every score here was read off the game itself, replayed from its recording.</p>\n";
  if (entries.empty()) return html + "<p>No games yet.</p>\n</body>\n</html>\n";
  html +=
      "<table>\n<tr><th>Rank</th><th class=\"name\">Name</th><th>Score</th><th>Level</th>"
      "<th>Length</th><th>Date</th><th></th></tr>\n";
  for (const TableEntry& e : entries) {
    const std::string recording =
        std::string(server_base) + "/api/games/" + std::to_string(e.id) + ".qrec";
    // Rounded down to whole seconds: 125999 ms prints as "2:05". Minutes are not split into hours,
    // so 3661000 ms prints as "61:01".
    const std::int64_t seconds = e.length_ms / 1000;
    char length[32];
    std::snprintf(length, sizeof length, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    html += "<tr><td>" + std::to_string(e.rank) + "</td><td class=\"name\">" + html_escape(e.name) +
            "</td><td>" + std::to_string(e.score) + "</td><td>" + std::to_string(e.level) +
            "</td><td>" + length + "</td><td>" + html_escape(e.date) + "</td><td>";
    if (!page_url.empty()) {
      const char join = page_url.find('?') == std::string_view::npos ? '?' : '&';
      // The order matters: url_encode first makes the recording's address a single query value
      // ("://" becomes "%3A%2F%2F"), then html_escape covers the whole link for the attribute,
      // where a joining '&' becomes "&amp;" and the browser turns it back.
      html += "<a href=\"" +
              html_escape(std::string(page_url) + join + "replay=" + url_encode(recording)) +
              "\">Watch</a> ";
    }
    html += "<a href=\"" + html_escape(recording) + "\" download>Recording</a></td></tr>\n";
  }
  return html + "</table>\n</body>\n</html>\n";
}

}  // namespace quellix::scores
