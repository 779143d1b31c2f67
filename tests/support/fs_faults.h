// Faults of the file system planted in a test program: flock, link and renameat2 failing as
// they do on file systems without them (NFS, FAT, old kernels), and a moment to act in just
// before a lock is taken or a file renamed. Linked as an object library, its definitions take
// the place of the C library's in the whole program; with nothing set, each passes the call on.
#pragma once

#include <functional>

namespace quellix::test {

struct FsFaults {
  int flock_on_folder = 0;  // errno for flock on a folder; 0: the call goes through
  int flock_on_file = 0;    // errno for flock on anything else
  int renameat2 = 0;        // errno for renameat2
  int link = 0;             // errno for link
  // Called once, just before the next blocking LOCK_EX flock goes through.
  std::function<void()> before_lock;
  // Called before every rename (from, to) goes through.
  std::function<void(const char*, const char*)> before_rename;
};

// The faults in force; a test sets them through PlantedFaults.
FsFaults& fs_faults();

// Sets faults for as long as it lives.
class PlantedFaults {
 public:
  explicit PlantedFaults(FsFaults faults) { fs_faults() = std::move(faults); }
  ~PlantedFaults() { fs_faults() = {}; }
  PlantedFaults(const PlantedFaults&) = delete;
  PlantedFaults& operator=(const PlantedFaults&) = delete;
};

}  // namespace quellix::test
