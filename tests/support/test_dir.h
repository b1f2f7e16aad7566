// A fresh temporary directory per test, removed with everything in it, and
// small file helpers.
#pragma once

#include <filesystem>
#include <string>

namespace plux::testing {

// Created in the system's temporary directory; removed on destruction.
class TestDir {
 public:
  TestDir();
  ~TestDir();
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A fresh directory holding an empty configuration: nothing but the MWORK
// directory that the conference name file lives in.
struct ConfigDir {
  ConfigDir() { std::filesystem::create_directory(dir / "MWORK"); }
  TestDir dir;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace plux::testing
