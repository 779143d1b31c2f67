/*
 * Runs a program to its end in a chosen folder and returns its exit status with what it wrote to
 * stdout and stderr. The output passes through two files in a TempDir, read back once the program
 * has been reaped and removed when run_program returns or throws. The small file helpers fill a
 * folder before a run and look into it afterwards.
 */
#include "run_headless.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace quellix::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "quellix-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern then holds the folder's real name.
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot make a temporary directory: " +
                             std::string(std::strerror(errno)));
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Given an error code, remove_all reports a failed removal there instead of throwing out of the
  // destructor.
  fs::remove_all(path_, ignored);
}

ProgramRun run_program(const fs::path& program, const std::vector<std::string>& args,
                       const fs::path& dir) {
  // The output goes to files rather than pipes: nothing can block however much the program
  // writes, and no reading loop is needed. They live outside dir, which stays the program's.
  const TempDir capture;
  const std::string out_path = (capture / "stdout").string();
  const std::string err_path = (capture / "stderr").string();
  // The working directory changes before the program is looked up.
  const std::string exe = fs::absolute(program).string();
  const std::string cwd = fs::absolute(dir).string();

  std::vector<std::string> argv_text{exe};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into argv_text, which must not grow or go away until the spawn is done.
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  // Freed before the result is checked, so the throw below leaks nothing. posix_spawn returns its
  // error number, which is why strerror gets spawned and not errno.
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    throw std::runtime_error("cannot start " + exe + ": " + std::strerror(spawned));
  }

  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("lost " + exe + ": " + std::strerror(errno));
  }
  ProgramRun run;
  // An exit gives the program's own code; an end by signal 6 gives 134.
  if (WIFEXITED(wstatus))
    run.status = WEXITSTATUS(wstatus);
  else if (WIFSIGNALED(wstatus))
    run.status = 128 + WTERMSIG(wstatus);
  run.out = read_file(out_path);
  run.err = read_file(err_path);
  return run;
}

void copy_game_data(const fs::path& data_dir, const fs::path& dir) {
  // A missing source file throws; a file already in dir is replaced.
  for (const char* name : kGameDataFiles) {
    fs::copy_file(data_dir / name, dir / name, fs::copy_options::overwrite_existing);
  }
}

// A file that cannot be opened gives an empty string, not an error.
std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace quellix::testing
