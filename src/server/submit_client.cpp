/*
 * Splits the server address into an origin and a path prefix, posts the recording's bytes in one
 * blocking request and sorts the outcome into a Submitted, which submitted_text turns into the
 * player's line. A bad address or a failed connection comes back in error, with accepted left
 * false and status left 0.
 */
#include "submit_client.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace quellix::scores {

Submitted submit_recording(const std::string& server, const std::string& name,
                           const std::string& recording) {
  Submitted s;
  // The scheme and host go to the client; a path after them is where the server's API lies.
  std::string base = server;
  while (!base.empty() && base.back() == '/') base.pop_back();
  const std::size_t scheme = base.find("://");
  if (scheme == std::string::npos ||
      !(base.starts_with("http://") || base.starts_with("https://"))) {
    s.error = "--server " + server + ": give the server as http://HOST:PORT or https://HOST";
    return s;
  }
  const std::size_t path_at = base.find('/', scheme + 3);
  const std::string origin = base.substr(0, path_at);
  const std::string prefix = path_at == std::string::npos ? "" : base.substr(path_at);
  httplib::Client client(origin);
  if (!client.is_valid()) {
    s.error = "--server " + server + ": not a server this program can reach";
    return s;
  }
  client.set_connection_timeout(10, 0);
  // The server replays the whole game before it answers.
  client.set_read_timeout(300, 0);
  client.set_write_timeout(60, 0);
  const std::string path = prefix + "/api/games?name=" + httplib::detail::encode_query_param(name);
  const auto r = client.Post(path.c_str(), recording, "application/octet-stream");
  if (!r) {
    s.error = "cannot reach " + server + ": " + httplib::to_string(r.error());
    return s;
  }
  s.status = r->status;
  // With exceptions turned off, a body that is not JSON gives a discarded value; is_object() is
  // false for it, so the fallback messages below apply.
  const auto j = nlohmann::json::parse(r->body, nullptr, false);
  if (r->status == 200 || r->status == 201) {
    if (j.is_object() && j.contains("rank") && j.contains("score") && j.contains("id")) {
      s.accepted = true;
      s.id = j.value("id", std::int64_t{0});
      s.rank = j.value("rank", std::int64_t{0});
      s.score = j.value("score", std::int64_t{0});
      s.already_there = j.value("already_there", false);
    } else {
      s.error = "the server's answer is not a world table's";
    }
    return s;
  }
  if (j.is_object() && j.contains("error") && j["error"].is_string())
    s.error = j["error"].get<std::string>();
  else
    s.error = "the server answered " + std::to_string(r->status);
  return s;
}

std::string submitted_text(const Submitted& s) {
  // Only a 4xx status counts as a refusal; status 0 or a 5xx reads "Not sent: ".
  if (!s.accepted)
    return (s.status >= 400 && s.status < 500 ? "Refused: " : "Not sent: ") + s.error;
  std::string text = "Rank " + std::to_string(s.rank) + " with " + std::to_string(s.score) +
                     " points, verified by replay (entry " + std::to_string(s.id) + ")";
  if (s.already_there) text += "; this recording was in the table already";
  return text + ".";
}

}  // namespace quellix::scores
