// The service over HTTP, on cpp-httplib: request size and time limits, one log line a request.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "service.h"

namespace quellix::scores {

struct HttpOptions {
  std::string host = "127.0.0.1";
  int port = 8100;          // 0: any free port (bound_port() says which)
  int threads = 16;         // connections served at once
  int read_timeout_s = 20;  // a request that has not arrived whole by then is dropped
  int write_timeout_s = 20;
  // Where the log lines go; one per request. Empty: standard error.
  std::function<void(const std::string&)> log;
};

class HttpServer {
 public:
  HttpServer(Service& service, HttpOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the address; false (and error()) when it cannot.
  bool bind();
  int bound_port() const { return port_; }
  const std::string& error() const { return error_; }
  // Serves until stop(); returns false when the server failed.
  bool serve();
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Service& service_;
  HttpOptions options_;
  int port_ = 0;
  std::string error_;
};

}  // namespace quellix::scores
