// A verification in a child process of its own: the replay of a stranger's file runs with a
// CPU-time and a memory limit, without the network, in an empty folder, and is killed when it
// takes longer than it may. The child is this same program started again (child_main).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "verify.h"

namespace quellix::scores {

struct SandboxOptions {
  std::filesystem::path program;  // the program that runs child_main when started with kChildFlag
  VerifyOptions verify;
  unsigned cpu_seconds = 60;                  // RLIMIT_CPU of the child
  std::uint64_t memory_bytes = 512ULL << 20;  // RLIMIT_AS of the child (not under ASan)
  unsigned wall_seconds = 120;                // past this the child is killed
};

inline constexpr const char* kChildFlag = "--verify-child";
// The child writes its verdict here; its standard output is the game's console, thrown away.
inline constexpr int kVerdictFd = 3;

// Runs one verification in a child; never throws for anything the recording does.
Verdict verify_in_child(std::string_view bytes, const SandboxOptions& options);

// The child's side: args are what follows kChildFlag. Limits itself, verifies the file named
// there and writes its verdict as one line of JSON on standard output. Returns the exit status.
int child_main(const std::vector<std::string>& args);

// Takes this process off the network: a network namespace of its own, with nothing in it but a
// loopback that is down. False where the kernel does not let this process make one.
bool leave_the_network();

// The child's verdict line and back.
std::string verdict_line(const Verdict& v);
Verdict parse_verdict_line(std::string_view line);

}  // namespace quellix::scores
