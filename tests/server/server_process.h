// quellix-scores started as a program for a test, on the loopback address and a port the
// system picks, and stopped (or killed) when the test is done with it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "run_headless.h"

namespace quellix::scores::testing {

class ServerProcess {
 public:
  // Starts the server on the table db with these further options (--listen among them: there,
  // else on any free port), and waits until it listens. Throws when it does not start.
  explicit ServerProcess(const std::string& db, const std::vector<std::string>& options = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // What it wrote on its standard error so far: the start line and one line a request.
  std::string log() const;
  // SIGSTOP and SIGCONT: held, it takes no connection and answers nothing, as a server the
  // scheduler leaves waiting on a busy machine, while the kernel still takes its connections.
  // suspend() returns once every thread of it has stopped.
  void suspend();
  void resume();
  // SIGKILL: it ends where it is, as a crash or a power cut would end it.
  void kill();
  // SIGTERM, and the exit status.
  int stop();

 private:
  quellix::testing::TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace quellix::scores::testing
