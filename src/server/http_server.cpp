#include "http_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace quellix::scores {

struct HttpServer::Impl {
  httplib::Server server;
  int listening = -1;  // the socket bind() made, as the library's socket options saw it
};

namespace {

// Connections the kernel holds for the server while its accepting thread is busy or waiting for
// the processor. cpp-httplib listens with the backlog its shared library was built with (5 in
// Debian's; a define here changes nothing), and that small a queue overflows whenever twenty
// clients connect at once on a loaded machine: the kernel answers past it with SYN cookies, and
// now and then a segment of a client's request reaches the listener, fails the cookie check and
// has the connection reset: a submission lost with a bare read error. bind() listens again with
// this backlog, which the kernel takes on a socket that already listens.
constexpr int kListenBacklog = 256;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void put(const Response& from, httplib::Response& to) {
  to.status = from.status;
  for (const auto& [name, value] : from.headers) to.set_header(name, value);
  if (!from.content_type.empty() || !from.body.empty())
    to.set_content(from.body, from.content_type.empty() ? "text/plain" : from.content_type);
}

std::string now_text() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace

HttpServer::HttpServer(Service& service, HttpOptions options)
    : impl_(std::make_unique<Impl>()), service_(service), options_(std::move(options)) {
  if (!options_.log)
    options_.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  httplib::Server& s = impl_->server;
  const int threads = std::max(options_.threads, 1);
  s.new_task_queue = [threads] {
    return new httplib::ThreadPool(static_cast<std::size_t>(threads));
  };
  // One byte more than the largest recording: the service tells a too large one why.
  s.set_payload_max_length(service_.options().max_body + 1);
  s.set_read_timeout(options_.read_timeout_s, 0);
  s.set_write_timeout(options_.write_timeout_s, 0);
  s.set_keep_alive_timeout(5);
  // A reader that keeps its connection is served on it (cpp-httplib closes it after 5 requests,
  // so a busy client would connect again and again), and each answer leaves at once rather than
  // waiting in Nagle's buffer for the client's delayed ACK: 40 ms for every table read.
  s.set_keep_alive_max_count(1000);
  s.set_tcp_nodelay(true);
  // In place of the library's SO_REUSEPORT: with it a second server started on the same port
  // starts without a word, and the kernel hands each new connection to one of the two servers
  // and their tables at random. SO_REUSEADDR still lets a restarted server take its port back at
  // once from the connections its last run left closing.
  s.set_socket_options([impl = impl_.get()](socket_t sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    impl->listening = sock;
  });

  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    Request r;
    r.method = req.method;
    r.path = req.path;
    for (const auto& [k, v] : req.params) r.query.emplace(k, v);
    for (const auto& [k, v] : req.headers) r.headers.emplace(lower(k), v);
    r.body = req.body;
    r.remote = req.remote_addr;
    put(service_.handle(r), res);
  };
  const std::string any = ".*";
  s.Get(any, handler);
  s.Post(any, handler);
  s.Put(any, handler);
  s.Delete(any, handler);
  s.Options(any, handler);
  s.Patch(any, handler);
  // Refusals httplib makes before the service sees the request (too large, malformed) get the
  // same JSON body as the service's own.
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    const char* why = res.status == 413   ? "the recording is larger than the server takes"
                      : res.status == 408 ? "the request took too long to arrive"
                      : res.status == 414 ? "the address is too long"
                      : res.status == 404 ? "no such page"
                                          : "the request is malformed";
    put(Service::error(res.status, why), res);
  });
  s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    char line[640];
    const std::string used = res.get_header_value(kVerificationHeader);
    std::snprintf(line, sizeof line, "%s %s %s %.200s %d %zu%s%.100s", now_text().c_str(),
                  req.remote_addr.c_str(), req.method.c_str(), req.path.c_str(), res.status,
                  res.body.size(), used.empty() ? "" : " ", used.c_str());
    options_.log(line);
  });
}

HttpServer::~HttpServer() { stop(); }

bool HttpServer::bind() {
  httplib::Server& s = impl_->server;
  if (options_.port == 0) {
    port_ = s.bind_to_any_port(options_.host);
  } else {
    port_ = s.bind_to_port(options_.host, options_.port) ? options_.port : -1;
  }
  if (port_ <= 0) {
    error_ = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    return false;
  }
  if (::listen(impl_->listening, kListenBacklog) != 0) {
    error_ = "cannot listen on " + options_.host + ":" + std::to_string(port_) + ": " +
             std::strerror(errno);
    return false;
  }
  return true;
}

bool HttpServer::serve() { return impl_->server.listen_after_bind(); }

void HttpServer::stop() {
  if (impl_) impl_->server.stop();
}

}  // namespace quellix::scores
