#include "support/test_dir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace plux::testing {

TestDir::TestDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "plux-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so path_ can be taken from the buffer only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TestDir::~TestDir() {
  std::error_code ignored;
  // Make everything removable again, whatever a test left read-only.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Runs before the increment descends into the entry, so a directory stripped of its read or
    // search permission can still be listed and emptied.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  // An empty file sets failbit on `bytes`, yet str() still returns "".
  bytes << in.rdbuf();
  return bytes.str();
}

std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().lexically_relative(dir).string();
    entries[name] = entry.is_directory() ? "/" : ReadFile(entry.path());
  }
  return entries;
}

std::vector<std::string> TemporaryFiles(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".plux-")) names.push_back(name);
  }
  return names;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // A failed open leaves the stream failed too, so this one check covers opening, writing and
  // flushing.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace plux::testing
