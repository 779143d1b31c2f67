// quellix-scores: the world table's server. It replays every game it is sent, in a child
// process under limits, and enters the score the game itself reached.
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "data_files.h"
#include "exit_status.h"
#include "http_server.h"
#include "sandbox.h"
#include "service.h"
#include "store.h"

namespace {

namespace fs = std::filesystem;
using namespace quellix::scores;

// Runs the score server, or, when the first argument is kChildFlag, hands the rest of the command
// line to child_main. The server path reads its options, refuses a bad address or picture folder
// with kStatusUsage, and completes the sandbox limits before the verifier copies them. It then
// builds store, verifier, service and HTTP server in that order, each resting on those before it.
// Signals reach the server through a file-level pointer, which is set only while it is bound and
// serving.
class ChildVerifier final : public Verifier {
 public:
  explicit ChildVerifier(SandboxOptions options) : options_(std::move(options)) {}
  Verdict verify(std::string_view bytes) override { return verify_in_child(bytes, options_); }

 private:
  SandboxOptions options_;
};

// The /proc link names the running binary even when argv[0] is relative or a bare name. The
// error_code overload reports failure without throwing, and argv[0] is then resolved against the
// current directory.
fs::path own_program(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::absolute(argv0) : self;
}

// The installed share/quellix beside the program's bin/, else data/ beside it as the build has it.
fs::path default_data(const fs::path& program) {
  // For /usr/bin/quellix-scores the installed folder is /usr/share/quellix, and the fallback is
  // /usr/bin/data. Only the sprite file is probed here; main checks every picture, whichever
  // folder is chosen.
  const fs::path folder = program.parent_path();
  const fs::path installed = folder.parent_path() / "share" / "quellix";
  if (fs::exists(installed / quellix::common::kSpriteFile)) return installed;
  return folder / "data";
}

// A signal handler receives nothing but the signal number, so the server has to be reachable from
// here. Null means there is nothing to stop.
HttpServer* running = nullptr;

void stop_serving(int) {
  if (running) running->stop();
}

}  // namespace

int main(int argc, char** argv) {
  // This must come before CLI11 sees the arguments, as the flag is not among the options declared
  // below and parsing would refuse it.
  if (argc >= 2 && std::string(argv[1]) == kChildFlag)
    return child_main(std::vector<std::string>(argv + 2, argv + argc));

  CLI::App app{
      "The Quellix world table: replays each submitted recording to verify its score, keeps "
      "the verified games, and serves the table (see docs/scores.md)."};
  app.name("quellix-scores");
  const fs::path program = own_program(argv[0]);
  std::string db = "scores.sqlite";
  std::string listen = "127.0.0.1:8100";
  std::string data = default_data(program).string();
  ServiceOptions service;
  HttpOptions http;
  SandboxOptions sandbox;
  sandbox.program = program;
  double budget_s = 3600;
  // The option is in MB while the sandbox counts bytes, so the default is shifted down here and
  // the chosen value back up after parsing.
  std::uint64_t memory_mb = sandbox.memory_bytes >> 20;
  app.add_option("--db", db,
                 "the table: an SQLite file, or postgresql://... for a PostgreSQL server")
      ->capture_default_str();
  app.add_option("--listen", listen, "HOST:PORT to listen on (port 0: any free port)")
      ->capture_default_str();
  app.add_option("--data", data, "the folder with the game's pictures (pics2.pcx, bg2.pcx)")
      ->capture_default_str();
  app.add_option("--workers", service.workers, "verifications at once")
      ->capture_default_str()
      ->check(CLI::Range(1, 256));
  app.add_option("--queue-wait", service.queue_wait,
                 "how long a submission waits for a free worker before 503 (ms)")
      ->capture_default_str();
  app.add_option("--budget", budget_s, "the longest game replayed, in seconds of game time")
      ->capture_default_str()
      ->check(CLI::Range(1.0, 86400.0));
  app.add_option("--cpu-limit", sandbox.cpu_seconds, "CPU seconds one replay may use")
      ->capture_default_str()
      ->check(CLI::Range(1u, 3600u));
  app.add_option("--memory-limit", memory_mb, "memory one replay may use (MB)")
      ->capture_default_str()
      ->check(CLI::Range(std::uint64_t{64}, std::uint64_t{65536}));
  app.add_option("--rate", service.submissions_per_minute,
                 "submissions a minute from one address (0: no limit)")
      ->capture_default_str();
  app.add_option("--burst", service.submissions_burst,
                 "submissions one address may send at once before --rate holds it")
      ->capture_default_str();
  app.add_option("--threads", http.threads, "connections served at once")
      ->capture_default_str()
      ->check(CLI::Range(1, 1024));
  app.add_option("--cors-origin", service.cors_origin,
                 "the page's origin (https://host) allowed to call the API from a browser");
  app.add_option("--page-url", service.page_url,
                 "the game's page, for the table's Watch links (?replay=...)");
  app.add_option("--public-url", service.public_url,
                 "this server's address as players reach it (default: from each request)");
  // The macro returns from main on a parse error and also on --help, so nothing below runs in
  // either case.
  CLI11_PARSE(app, argc, argv);

  // The last colon separates the port, since an IPv6 host has colons of its own: [::1]:8100 splits
  // into [::1] and 8100, and the brackets are then taken off to leave ::1.
  const std::size_t colon = listen.rfind(':');
  if (colon == std::string::npos) {
    std::cerr << "quellix-scores: --listen " << listen << ": give HOST:PORT\n";
    return quellix::common::kStatusUsage;
  }
  http.host = listen.substr(0, colon);
  if (http.host.size() > 2 && http.host.front() == '[' && http.host.back() == ']')
    http.host = http.host.substr(1, http.host.size() - 2);
  try {
    // stoi throws on an empty or non-numeric port and on one too large for int. The -1 sends these
    // to the same message as a port out of range.
    http.port = std::stoi(listen.substr(colon + 1));
  } catch (const std::exception&) {
    http.port = -1;
  }
  if (http.port < 0 || http.port > 65535) {
    std::cerr << "quellix-scores: --listen " << listen << ": not a port\n";
    return quellix::common::kStatusUsage;
  }
  // Checked at start, so a wrong folder is reported to whoever starts the server rather than
  // surfacing in a player's submission.
  for (const char* picture : quellix::common::kPictureFiles) {
    if (!fs::is_regular_file(fs::path(data) / picture)) {
      std::cerr << "quellix-scores: --data " << data << ": no " << picture << " there\n";
      return quellix::common::kStatusUsage;
    }
  }
  // Made absolute so that the path holds whatever working directory it is later used from.
  sandbox.verify.data_folder = fs::absolute(data);
  // Seconds become microseconds: the default 3600 is 3,600,000,000, which already needs more than
  // a signed 32-bit integer.
  sandbox.verify.budget_us = static_cast<std::uint64_t>(budget_s * 1e6);
  sandbox.memory_bytes = memory_mb << 20;
  // A replay ends within its CPU limit; past twice that in real time (a machine that is busy
  // elsewhere) it is killed all the same.
  sandbox.wall_seconds = sandbox.cpu_seconds * 2 + 5;

  // Declared outside the try block so that it lives until main returns. Locals are destroyed in
  // reverse order, so the server goes first and the store after everything that uses it.
  std::unique_ptr<Store> store;
  try {
    store = open_store(db);
  } catch (const StoreError& e) {
    std::cerr << "quellix-scores: " << e.what() << "\n";
    return quellix::common::kStatusError;
  }
  ChildVerifier verifier(sandbox);
  Service svc(*store, verifier, service);
  HttpServer server(svc, http);
  // Binding comes before the line that announces the address, because with port 0 the real port is
  // known only afterwards.
  if (!server.bind()) {
    std::cerr << "quellix-scores: " << server.error() << "\n";
    return quellix::common::kStatusError;
  }
  // A client that goes away while it is answered is no reason to end.
  signal(SIGPIPE, SIG_IGN);
  // Set before the handlers are installed, so a signal that arrives straight after finds the
  // server.
  running = &server;
  struct sigaction stop {};
  stop.sa_handler = stop_serving;
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGTERM, &stop, nullptr);
  // One write for the whole line: the error stream is unbuffered, so each piece would go out
  // apart, and whoever waits for the address (a supervisor, a script) could read it half-made.
  std::cerr << ("quellix-scores: listening on " + http.host + ":" +
                std::to_string(server.bound_port()) + ", the table in " +
                (is_postgres_url(db) ? std::string("PostgreSQL") : db) + "\n")
            << std::flush;
  // Blocks here until stop() is called or the server fails; only the failure gives an error
  // status.
  const bool served = server.serve();
  // Cleared before the server is destroyed on return, so a late signal finds null instead of a
  // dead object.
  running = nullptr;
  return served ? 0 : quellix::common::kStatusError;
}
