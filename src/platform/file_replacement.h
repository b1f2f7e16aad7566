// A file written whole or not at all: the new contents go to a temporary file
// beside it, which takes the old file's owner, group and mode and is renamed
// over it only when complete; until then the old file stays, and the
// temporary file is removed again on every other way out.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/posix_io.h"

namespace plux {

class FileReplacement {
 public:
  explicit FileReplacement(Io& io) : io_(io) {}
  ~FileReplacement() { Discard(); }
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Create's answer when the file is to be written in place instead: it is
  // no regular file, has other hard links, is reached by no path of its own,
  // its directory takes no new file, or its owner cannot be given to one.
  static constexpr int kInPlace = -1'000'000;

  // Makes the temporary file for the file `path`, whose status (links
  // followed) is `existing`. Returns its descriptor (open for writing, the
  // caller's to close), kInPlace, or -errno.
  int Create(const std::string& path, const struct stat& existing);

  // The file to be replaced, as Create found it.
  const FileIdentity& original() const { return original_; }

  // Once the temporary file is written and closed: renames it over the file.
  // Returns 0, -errno, or -EEXIST when the path no longer leads to the file
  // Create found; on failure the temporary file is removed and the file left
  // as it is.
  int Commit();

  // Removes the temporary file, if there is one; never fails.
  void Discard();

 private:
  int CreateBeside(const std::string& directory);

  Io& io_;
  std::string final_path_;  // the name renamed over
  std::string temporary_;   // empty when there is no temporary file
  FileIdentity original_{};
};

}  // namespace plux
