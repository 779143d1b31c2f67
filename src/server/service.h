// What the world table's server answers, apart from the sockets: one request in, one response
// out. The HTTP server (http_server.h) feeds it, and so does the fuzzer.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <semaphore>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rate_limit.h"
#include "store.h"
#include "verify.h"

namespace quellix::scores {

// Plays a recording again and says what it scored; several may run at once.
class Verifier {
 public:
  virtual ~Verifier() = default;
  virtual Verdict verify(std::string_view bytes) = 0;
};

struct ServiceOptions {
  std::size_t max_body = 1 << 20;  // the largest recording taken
  int workers = 2;                 // verifications at once
  // How long a submission waits for a free worker before it is told the server is busy.
  std::chrono::milliseconds queue_wait{15000};
  double submissions_per_minute = 12;  // per address; 0: no limit
  double submissions_burst = 6;
  std::int64_t max_limit = 100;  // the most entries one table request gives
  std::string cors_origin;       // the page's origin that may call the API; "" none
  std::string page_url;          // the game's page, for the Watch links; "" no links
  std::string public_url;        // this server as the page reaches it; "" from the Host header
};

struct Request {
  std::string method;
  std::string path;
  std::multimap<std::string, std::string> query;
  std::multimap<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string remote;  // the peer's address
};

struct Response {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// The header each verified submission's answer carries, and its log line shows: what the replay
// used ("cpu_ms=31 rss_kb=5120 running=2", running counting this one).
inline constexpr const char* kVerificationHeader = "X-Quellix-Verification";

class Service {
 public:
  Service(Store& store, Verifier& verifier, ServiceOptions options);
  Response handle(const Request& request);
  const ServiceOptions& options() const { return options_; }

  // A response for a refusal the HTTP layer makes itself (too large, timed out).
  static Response error(int status, std::string_view message);

 private:
  Response submit(const Request& request);
  Response table(const Request& request);
  Response recording(std::string_view id_text);
  Response page(const Request& request);
  std::string public_base(const Request& request) const;

  Store& store_;
  Verifier& verifier_;
  ServiceOptions options_;
  RateLimit rate_;
  std::counting_semaphore<1024> workers_;
  std::atomic<int> running_{0};
};

}  // namespace quellix::scores
