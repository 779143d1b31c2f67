// A file in memory under a name the game can open like any file on disk, so that the fuzzers
// can hand the game's own readers their input without touching the disk at every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quellix::fuzz {

class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Makes the file hold exactly these bytes.
  void set(const std::uint8_t* data, std::size_t size);
  const char* name() const { return name_.c_str(); }

 private:
  int fd_;
  std::string name_;
};

// Ends the run as a finding: libFuzzer keeps the input that led here.
[[noreturn]] void finding(const std::string& what);

}  // namespace quellix::fuzz
