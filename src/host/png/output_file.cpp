#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "file_util.h"

namespace quellix::png {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  // Beside the file itself, so that the rename stays within one file system.
  std::string pattern = path_ + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error_ = std::strerror(errno);
    return;
  }
  temporary_ = name.data();
  // mkstemp makes it for its owner alone; a picture is the player's like any other file.
  if (fchmod(fd, pc::new_file_mode()) != 0 || !(file_ = fdopen(fd, "wb"))) {
    error_ = std::strerror(errno);
    close(fd);
    std::remove(temporary_.c_str());
    temporary_.clear();
  }
}

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
  if (!temporary_.empty()) std::remove(temporary_.c_str());
}

bool OutputFile::commit() {
  if (!file_) return false;
  const bool written = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
  const int error = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!written || !closed) {
    error_ = std::strerror(written ? errno : error);
    return false;
  }
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error_ = std::strerror(errno);
    return false;
  }
  temporary_.clear();
  return true;
}

}  // namespace quellix::png
