// A fresh temporary directory per test, removed with everything in it, and
// small file helpers.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// A fresh directory holding the start of a configuration: a corvane.dat of
// unset settings (all its bytes NUL) and the MWORK directory that the
// conference name file lives in; the report creates the other files empty.
struct ConfigDir {
  // corvane.dat's bytes: as long as its settings, so that no run takes it
  // for the empty file a run in the wrong directory leaves behind.
  static inline const std::string kSettings = std::string(1351, '\0');

  ConfigDir() {
    std::filesystem::create_directory(dir / "MWORK");
    WriteFile(dir / "corvane.dat", kSettings);
  }
  TestDir dir;
};

std::string ReadFile(const std::filesystem::path& path);

// The entries of `dir` (not below it) named as the temporary files of a
// file replaced whole are (".plux-..."): what a run left behind.
std::vector<std::string> TemporaryFiles(const std::filesystem::path& dir);

// Every entry below `dir` by relative path: a file with its bytes, a
// directory as "/". Two snapshots are equal when nothing was created,
// removed or changed in between.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir);

}  // namespace plux::testing
