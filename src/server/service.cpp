/*
 * Turns one request into one response: handle picks the route by path and method, then adds the
 * cross-origin headers to whatever came back. A submission passes the cheap checks first, then the
 * lookup by hash, the address's rate, the wait for a worker, the replay and last the store, so a
 * file already in the table costs neither a token nor a replay. Calls that run side by side share
 * the store, the verifier, the rate, the semaphore and the running count.
 */
#include "service.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

#include "player_name.h"
#include "sha256.h"
#include "table_page.h"

namespace quellix::scores {

using nlohmann::json;

namespace {

std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// The pointer reaches into the map it was given, so it holds only as long as the request does;
// null means the key is missing.
const std::string* first(const std::multimap<std::string, std::string>& m, const std::string& k) {
  const auto it = m.find(k);
  return it == m.end() ? nullptr : &it->second;
}

// A count from a query: digits only, nothing absurdly long.
std::optional<std::int64_t> count_of(std::string_view text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use: for 12x it reads 12 and end points at
  // the x. It also takes a minus sign, so the value is tested too.
  if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
  return v;
}

// Releases a worker when the verification is over, however it ends.
class Slot {
 public:
  // Takes no permit itself: the caller must have acquired one first, or the release would add a
  // worker that does not exist.
  explicit Slot(std::counting_semaphore<1024>& s) : s_(s) {}
  ~Slot() { s_.release(); }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

 private:
  std::counting_semaphore<1024>& s_;
};

json entry_json(const TableEntry& e) {
  return {{"id", e.id},       {"rank", e.rank},           {"name", e.name}, {"score", e.score},
          {"level", e.level}, {"length_ms", e.length_ms}, {"date", e.date}};
}

}  // namespace

// options_ is declared before rate_ and workers_, so it is filled when they read it; that order
// must stay. The clamp keeps within the semaphore's 1024, and a setting of 0 still gives one
// worker.
Service::Service(Store& store, Verifier& verifier, ServiceOptions options)
    : store_(store),
      verifier_(verifier),
      options_(std::move(options)),
      rate_(options_.submissions_per_minute, options_.submissions_burst),
      workers_(std::clamp(options_.workers, 1, 1024)) {}

Response Service::error(int status, std::string_view message) {
  Response r;
  r.status = status;
  r.body = dump(json{{"error", message}});
  return r;
}

Response Service::handle(const Request& request) {
  Response r;
  try {
    const std::string& path = request.path;
    const bool api = path.starts_with("/api/");
    if (request.method == "OPTIONS" && api) {
      r.status = 204;
      r.content_type.clear();
    } else if (path == "/api/games") {
      r = request.method == "POST" ? submit(request) : error(405, "send games with POST");
    } else if (path == "/api/table") {
      r = request.method == "GET" || request.method == "HEAD"
              ? table(request)
              : error(405, "read the table with GET");
    } else if (path.starts_with("/api/games/") && path.ends_with(".qrec")) {
      // The 11 characters of /api/games/ and the 5 of .qrec are cut away: /api/games/7.qrec has
      // 17, which leaves the 7. With nothing between them the text is empty, and recording answers
      // 404.
      r = request.method == "GET" || request.method == "HEAD"
              ? recording(std::string_view(path).substr(11, path.size() - 11 - 5))
              : error(405, "fetch recordings with GET");
    } else if (path == "/" || path == "/index.html") {
      r = request.method == "GET" || request.method == "HEAD"
              ? page(request)
              : error(405, "the page is read with GET");
    } else {
      r = error(404, "no such page");
    }
  } catch (const StoreError&) {
    r = error(503, "the table cannot be reached now");
  }
  // The API answers the page's own origin only, and only when one is configured.
  if (const std::string* origin = first(request.headers, "origin");
      origin && !options_.cors_origin.empty() && *origin == options_.cors_origin &&
      request.path.starts_with("/api/")) {
    // Added after the routing, so that error answers carry it too and the page's script can read
    // them.
    r.headers.emplace_back("Access-Control-Allow-Origin", *origin);
    r.headers.emplace_back("Vary", "Origin");
    if (request.method == "OPTIONS") {
      r.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST");
      r.headers.emplace_back("Access-Control-Allow-Headers", "Content-Type");
      r.headers.emplace_back("Access-Control-Max-Age", "600");
    }
  }
  return r;
}

Response Service::submit(const Request& request) {
  const std::string* name = first(request.query, "name");
  if (!name) return error(400, "no name: send ?name=NAME");
  const std::optional<std::string> kept = table_name(*name);
  if (!kept)
    return error(400,
                 "the name must be 1 to 14 letters, digits and spaces, as the game's hi-score "
                 "entry types them");
  if (const std::string* type = first(request.headers, "content-type");
      type && !type->starts_with("application/octet-stream"))
    return error(415, "send the recording as application/octet-stream");
  if (request.body.size() > options_.max_body)
    return error(413,
                 "the recording is larger than " + std::to_string(options_.max_body) + " bytes");
  if (request.body.empty()) return error(400, "no recording: send the file as the body");
  const std::string sha = sha256_hex(request.body);
  auto answer = [&](const Added& added, std::int64_t score, int status) {
    Response r;
    r.status = status;
    r.body = dump(json{{"id", added.id},
                       {"rank", added.rank},
                       {"score", score},
                       {"already_there", added.already_there}});
    return r;
  };
  // A file accepted before is not played again: its entry stands as it was.
  auto score_of = [&](const Added& added) -> std::int64_t {
    // Added carries no score, so it is read from the table: rank 4 is the row at offset 3. A
    // better game stored since the lookup moves the entry down, and then the pages below are
    // searched from the top.
    for (const TableEntry& e : store_.table(1, added.rank - 1))
      if (e.id == added.id) return e.score;
    for (std::int64_t offset = 0;; offset += 500) {
      const auto page = store_.table(500, offset);
      for (const TableEntry& e : page)
        if (e.id == added.id) return e.score;
      if (page.size() < 500) return 0;
    }
  };
  if (const auto there = store_.find(sha)) return answer(*there, score_of(*there), 200);
  // The replay is what costs, and what the rate holds back; a file in the table costs a lookup.
  if (!rate_.allow(request.remote)) {
    Response r = error(429, "too many games from this address; try again in a minute");
    r.headers.emplace_back("Retry-After", std::to_string(rate_.retry_after_s()));
    return r;
  }


  if (!workers_.try_acquire_for(options_.queue_wait)) {
    Response r = error(503, "the server is busy verifying other games; try again shortly");
    r.headers.emplace_back("Retry-After", "10");
    return r;
  }
  Verdict verdict;
  int running = 0;
  {
    // The slot is held for the replay alone: it is given back at the end of this block, before the
    // store is written, so a slow write keeps no other replay waiting.
    Slot slot(workers_);
    // The copy counts this replay and those already under way, and stays the same for the header
    // while others start or end.
    running = ++running_;
    try {
      verdict = verifier_.verify(request.body);
    } catch (...) {
      --running_;
      throw;
    }
    --running_;
  }
  const std::string used = "cpu_ms=" + std::to_string(verdict.cpu_ms) +
                           " rss_kb=" + std::to_string(verdict.max_rss_kb) +
                           " running=" + std::to_string(running);
  if (!verdict.accepted) {
    // 503 says that the server failed and the same file may be sent again; 422 is a judgement on
    // the recording itself.
    Response r = error(verdict.server_side ? 503 : 422, verdict.reason);
    r.headers.emplace_back(kVerificationHeader, used);
    return r;
  }

  NewGame game;
  game.name = *kept;
  game.score = verdict.score;
  game.level = verdict.level;
  game.length_ms = verdict.length_ms;
  game.sha256 = sha;
  game.recording = request.body;
  game.date_unix = static_cast<std::int64_t>(std::time(nullptr));
  // add looks for the hash again, as another request may have stored the same file during this
  // replay. The older entry is then answered with 200 and its own score, and nothing new is
  // stored.
  const Added added = store_.add(game);
  Response r = answer(added, added.already_there ? score_of(added) : verdict.score,
                      added.already_there ? 200 : 201);
  r.headers.emplace_back(kVerificationHeader, used);
  return r;
}

Response Service::table(const Request& request) {
  std::int64_t limit = 20, offset = 0;
  if (const std::string* l = first(request.query, "limit")) {
    const auto v = count_of(*l);
    if (!v || *v < 1) return error(400, "limit must be a whole number from 1");
    // A limit too large is cut, not refused: with max_limit 100, limit=500 gives at most 100
    // entries.
    limit = std::min(*v, options_.max_limit);
  }
  if (const std::string* o = first(request.query, "offset")) {
    const auto v = count_of(*o);
    if (!v) return error(400, "offset must be a whole number from 0");
    offset = *v;
  }
  json list = json::array();
  for (const TableEntry& e : store_.table(limit, offset)) list.push_back(entry_json(e));
  Response r;
  r.body = dump(list);
  r.headers.emplace_back("Cache-Control", "no-cache");
  return r;
}

Response Service::recording(std::string_view id_text) {
  const auto id = count_of(id_text);
  if (!id) return error(404, "no such game");
  const auto bytes = store_.recording(*id);
  if (!bytes) return error(404, "no such game");
  Response r;
  r.content_type = "application/octet-stream";
  r.body = *bytes;
  r.headers.emplace_back("Content-Disposition",
                         "attachment; filename=\"quellix-" + std::to_string(*id) + ".qrec\"");
  // A recording never changes once accepted.
  r.headers.emplace_back("Cache-Control", "public, max-age=31536000, immutable");
  return r;
}

std::string Service::public_base(const Request& request) const {
  if (!options_.public_url.empty()) {
    std::string base = options_.public_url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
  }
  // A host name and a port, nothing else: the Host header is the client's to write.
  const std::string* host = first(request.headers, "host");
  // Without a usable host the base is empty, and the page is still made.
  if (!host || host->empty() || host->size() > 255) return "";
  for (char c : *host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return "";
  }
  // The scheme is always http here, so a server reached by https needs public_url set.
  return "http://" + *host;
}

Response Service::page(const Request& request) {
  Response r;
  r.content_type = "text/html; charset=utf-8";
  r.body = table_page(store_.table(options_.max_limit, 0), options_.page_url, public_base(request));
  r.headers.emplace_back("Cache-Control", "no-cache");
  return r;
}

}  // namespace quellix::scores
