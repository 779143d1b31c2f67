// A file that takes its name only once it is whole: written under a temporary name beside it,
// renamed at the end, removed if the writing fails or is given up.
#pragma once

#include <cstdio>
#include <string>

namespace quellix::png {

class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The open temporary, or nullptr (and error()) when it could not be made.
  std::FILE* file() const { return file_; }
  // Flushes and closes the temporary and gives it its name; false (and error()) when it could not.
  bool commit();
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace quellix::png
