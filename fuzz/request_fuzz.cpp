// The world table server's request handling on any bytes: a method, a path and a query, header
// lines, and a body, as an HTTP request would bring them. Whatever comes, the answer is a status
// from 200 to 599, every refusal carries a JSON body with its reason, and the table stays in
// order. The replay itself runs in a child under the server, one game a process; here a
// submission goes through every check before it (the reader, the pictures, the budget) and is
// entered with a made-up score when it passes them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "service.h"
#include "store.h"
#include "verify.h"

using namespace quellix::scores;

namespace {

class CheckingVerifier : public Verifier {
 public:
  explicit CheckingVerifier(VerifyOptions options) : options_(std::move(options)) {}
  Verdict verify(std::string_view bytes) override {
    Verdict v;
    const Checked checked = check_recording(bytes, options_);
    if (!checked.recording) {
      v.reason = checked.reason;
      return v;
    }
    v.accepted = true;
    v.score = static_cast<std::int64_t>(bytes.size());
    v.level = 1;
    return v;
  }

 private:
  VerifyOptions options_;
};

[[noreturn]] void finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::abort();
}

// "METHOD PATH?QUERY\nName: value\n...\n\nBODY"
Request request_of(std::string_view text) {
  Request r;
  const std::size_t line_end = text.find('\n');
  std::string_view first = text.substr(0, line_end);
  const std::size_t space = first.find(' ');
  r.method = std::string(first.substr(0, space));
  std::string_view target = space == std::string_view::npos ? "/" : first.substr(space + 1);
  const std::size_t q = target.find('?');
  r.path = std::string(target.substr(0, q));
  if (q != std::string_view::npos) {
    std::string_view query = target.substr(q + 1);
    while (!query.empty()) {
      const std::size_t amp = query.find('&');
      const std::string_view pair = query.substr(0, amp);
      const std::size_t eq = pair.find('=');
      r.query.emplace(std::string(pair.substr(0, eq)),
                      eq == std::string_view::npos ? "" : std::string(pair.substr(eq + 1)));
      if (amp == std::string_view::npos) break;
      query.remove_prefix(amp + 1);
    }
  }
  if (line_end == std::string_view::npos) return r;
  std::string_view rest = text.substr(line_end + 1);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    if (line.empty()) {
      rest.remove_prefix(1);
      r.body = std::string(rest);
      break;
    }
    const std::size_t colon = line.find(':');
    std::string name(line.substr(0, colon));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view value = colon == std::string_view::npos ? "" : line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    r.headers.emplace(std::move(name), std::string(value));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  r.remote = "127.0.0.1";
  return r;
}

struct World {
  std::filesystem::path folder;
  std::unique_ptr<Store> store;
  std::unique_ptr<CheckingVerifier> verifier;
  std::unique_ptr<Service> service;
  World() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quellix-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) finding("no temporary folder");
    folder = pattern;
    store = open_store((folder / "table.sqlite").string());
    VerifyOptions options;
    options.data_folder = QUELLIX_DATA_DIR;
    options.budget_us = 600ULL * 1000000;
    verifier = std::make_unique<CheckingVerifier>(options);
    ServiceOptions service_options;
    service_options.submissions_per_minute = 0;
    service_options.cors_origin = "https://play.example";
    service_options.page_url = "https://play.example/";
    service_options.queue_wait = std::chrono::milliseconds(0);
    service = std::make_unique<Service>(*store, *verifier, service_options);
  }
  ~World() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  const Request request =
      request_of(std::string_view(reinterpret_cast<const char*>(data), size));
  const Response r = world.service->handle(request);
  if (r.status < 200 || r.status > 599) finding("status " + std::to_string(r.status));
  if (r.status >= 400) {
    const auto j = nlohmann::json::parse(r.body, nullptr, false);
    if (!j.is_object() || !j.contains("error") || !j["error"].is_string())
      finding("a refusal without its reason: " + r.body);
  }
  if (r.content_type == "text/html; charset=utf-8" && r.body.find("<script") != std::string::npos)
    finding("markup from a request reached the page");
  const auto table = world.store->table(100, 0);
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].rank != static_cast<std::int64_t>(i + 1)) finding("a rank out of order");
    if (i > 0 && table[i - 1].score < table[i].score) finding("the table is not best first");
  }
  return 0;
}
