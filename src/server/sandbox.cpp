#include "sandbox.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

extern char** environ;

namespace quellix::scores {

namespace fs = std::filesystem;
using nlohmann::json;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

std::string verdict_line(const Verdict& v) {
  json j;
  j["accepted"] = v.accepted;
  if (v.accepted) {
    j["score"] = v.score;
    j["level"] = v.level;
    j["length_ms"] = v.length_ms;
  } else {
    j["reason"] = v.reason;
  }
  // Reasons quote the file's own bytes at times; they must not stop the line being written.
  return j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

Verdict parse_verdict_line(std::string_view line) {
  Verdict v;
  const json j = json::parse(line, nullptr, false);
  if (!j.is_object() || !j.contains("accepted") || !j["accepted"].is_boolean()) {
    v.reason = "the verifier gave no answer";
    return v;
  }
  v.accepted = j["accepted"].get<bool>();
  if (v.accepted) {
    v.score = j.value("score", std::int64_t{0});
    v.level = j.value("level", 0);
    v.length_ms = j.value("length_ms", std::int64_t{0});
  } else {
    v.reason = j.value("reason", std::string("refused"));
  }
  return v;
}

namespace {

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "quellix-verify-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

Verdict refused(std::string why) {
  Verdict v;
  v.reason = std::move(why);
  return v;
}

Verdict cannot_now(std::string why) {
  Verdict v = refused("the server cannot verify now (" + why + ")");
  v.server_side = true;
  return v;
}

Verdict finish(bool timed_out, int status, const std::string& output,
               const SandboxOptions& options);

}  // namespace

Verdict verify_in_child(std::string_view bytes, const SandboxOptions& options) {
  // The child gets a folder of its own holding only the file; it makes its replay's scratch
  // folder beside it.
  Folder folder;
  if (folder.path().empty()) return cannot_now("no scratch folder");
  const fs::path file = folder.path() / "game.qrec";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return cannot_now("its scratch folder is full");
  }
  const fs::path tmp = folder.path() / "tmp";
  std::error_code made;
  if (!fs::create_directory(tmp, made)) return cannot_now("no scratch folder");

  std::vector<std::string> argv_text{options.program.string(),
                                     kChildFlag,
                                     file.string(),
                                     fs::absolute(options.verify.data_folder).string(),
                                     std::to_string(options.verify.budget_us),
                                     std::to_string(options.cpu_seconds),
                                     std::to_string(kAddressSanitizer ? 0 : options.memory_bytes)};
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The child's scratch folders go in its own folder, removed with it.
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TMPDIR=", 7) != 0) env_text.emplace_back(*e);
  env_text.push_back("TMPDIR=" + tmp.string());
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return cannot_now("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // What the game prints goes nowhere; the verdict comes on a descriptor of its own.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], kVerdictFd);
  // Nothing else of the server's goes with it: not its listening socket, not its clients'
  // connections (the HTTP library does not mark them close-on-exec), not the table's file.
  posix_spawn_file_actions_addclosefrom_np(&actions, kVerdictFd + 1);
  posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, options.program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out_pipe[1]);
  if (spawned != 0) {
    close(out_pipe[0]);
    return cannot_now("cannot start the verifier: " + std::string(std::strerror(spawned)));
  }

  // The verdict is one short line; anything beyond a few kilobytes is not one.
  std::string output;
  bool timed_out = false;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.wall_seconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    pollfd p{out_pipe[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(out_pipe[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (output.size() < 65536) output.append(buffer, static_cast<std::size_t>(got));
  }
  close(out_pipe[0]);
  if (timed_out) kill(pid, SIGKILL);
  int status = 0;
  rusage used{};
  while (wait4(pid, &status, 0, &used) < 0 && errno == EINTR) {
  }
  const std::int64_t cpu_ms = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000LL +
                              (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1000;
  Verdict v = finish(timed_out, status, output, options);
  v.cpu_ms = cpu_ms;
  v.max_rss_kb = used.ru_maxrss;
  return v;
}

namespace {

Verdict finish(bool timed_out, int status, const std::string& output,
               const SandboxOptions& options) {
  if (timed_out)
    return refused("the replay took longer than the server allows (" +
                   std::to_string(options.wall_seconds) + " s)");
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    if (sig == SIGXCPU || sig == SIGKILL)
      return refused("the replay used more CPU time than the server allows (" +
                     std::to_string(options.cpu_seconds) + " s)");
    return refused(std::string("the replay was stopped by a signal (") + strsignal(sig) + ")");
  }
  const std::size_t end = output.find('\n');
  if (end == std::string::npos) return cannot_now("the verifier gave no answer");
  return parse_verdict_line(std::string_view(output).substr(0, end));
}

void limit(int resource, rlim_t value) {
  rlimit r{value, value};
  setrlimit(resource, &r);
}

std::uint64_t number(const std::string& text) { return std::strtoull(text.c_str(), nullptr, 10); }

void answer(const Verdict& v) {
  const std::string line = verdict_line(v);
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = write(kVerdictFd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

// No network for the replay: a network namespace of its own, where the kernel lets an
// unprivileged process make one (inside a user namespace; root needs none). Where it does not,
// the replay still runs; it is the game, which opens no sockets, and the other limits stand.
bool leave_the_network() {
  return unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0 || unshare(CLONE_NEWNET) == 0;
}

int child_main(const std::vector<std::string>& args) {
  if (args.size() != 5) {
    answer(refused("the verifier was started wrongly"));
    return 2;
  }
  // A replay whose server is gone has no one to answer: it ends with it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() == 1) return 3;
  const unsigned cpu = static_cast<unsigned>(number(args[3]));
  const std::uint64_t memory = number(args[4]);
  if (cpu > 0) limit(RLIMIT_CPU, cpu);
  if (memory > 0) limit(RLIMIT_AS, memory);
  limit(RLIMIT_NOFILE, 64);
  limit(RLIMIT_FSIZE, 4 << 20);
  limit(RLIMIT_CORE, 0);
  leave_the_network();

  Verdict v;
  try {
    std::ifstream in(args[0], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    VerifyOptions options;
    options.data_folder = args[1];
    options.budget_us = number(args[2]);
    v = verify_recording(bytes, options);
  } catch (const std::bad_alloc&) {
    v = refused("the replay needs more memory than the server allows");
  } catch (const std::exception& e) {
    v = refused(std::string("the replay failed: ") + e.what());
  }
  answer(v);
  return 0;
}

}  // namespace quellix::scores
