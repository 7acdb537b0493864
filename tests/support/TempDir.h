// A fresh folder for one test, named after the process and the test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fletch::test {

struct TempDir {
  // Needs a running test: current_test_info() is null outside one. Two instances in the same test
  // would share this folder.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("fletch-prefs-" + std::to_string(::getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() {
    // A killed run may have left a folder under a process id that is now reused.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  void write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so a read straight afterwards sees
    // the text.
    std::ofstream(path / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
};

}  // namespace fletch::test
