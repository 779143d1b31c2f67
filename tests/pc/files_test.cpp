// Files replaced whole: the bytes land, and the host hears of the save (and only of a save).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dos.h"
#include "fake_host.h"

namespace quellix::pc {
namespace {

namespace fs = std::filesystem;

class SavingHost : public testing::FakeHost {
 public:
  void file_saved(const char* name) override { saved.emplace_back(name); }
  std::vector<std::string> saved;
};

class ReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quellix-files-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    old_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(folder_);
  }
  fs::path folder_, old_;
};

TEST_F(ReplaceFile, WritesTheBytesAndTellsTheHost) {
  SavingHost host;
  std::ofstream("T.DAT") << "old";
  ASSERT_TRUE(replace_file("T.DAT", std::string_view("new\0bytes", 9)));
  std::ifstream in("T.DAT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("new\0bytes", 9));
  EXPECT_EQ(host.saved, std::vector<std::string>{"T.DAT"});
}

TEST_F(ReplaceFile, AFailedSaveIsNotReported) {
  SavingHost host;
  EXPECT_FALSE(replace_file("no-such-folder/T.DAT", "x"));
  EXPECT_TRUE(host.saved.empty());
}

}  // namespace
}  // namespace quellix::pc
