/*
 * Holds fuzz input in a memfd and names it by its /proc/self/fd path, which stays the same while
 * set() swaps the bytes. A failed create, truncate or write goes to finding(), which aborts.
 */
#include "memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace quellix::fuzz {

MemoryFile::MemoryFile() : fd_(::memfd_create("quellix-fuzz", 0)) {
  if (fd_ < 0) finding("no memory file");
  name_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() { ::close(fd_); }

void MemoryFile::set(const std::uint8_t* data, std::size_t size) {
  if (::ftruncate(fd_, 0) != 0) finding("cannot empty the memory file");
  std::size_t done = 0;
  while (done < size) {
    // pwrite may take only part of the rest, so done advances by what it took.
    const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) finding("cannot fill the memory file");
    done += static_cast<std::size_t>(n);
  }
}

void finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::abort();
}

}  // namespace quellix::fuzz
