#include "platform/file_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>

namespace plux {
namespace {

// How often a name already taken is followed by another.
constexpr int kNameAttempts = 64;

// The directory of an absolute path.
std::string DirectoryOf(const std::string& path) {
  return path.substr(0, std::max<size_t>(path.rfind('/'), 1));
}

// The refusals that mean a new file cannot be made in the directory (or
// given the owner) by this user, or its name no longer fits a path: the file
// is then written in place.
bool MeansNotAllowed(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG;
}

// Eight letters that differ from run to run and from attempt to attempt.
std::string NameSuffix(uint64_t attempt) {
  const auto now =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  uint64_t mix = now ^ (static_cast<uint64_t>(getpid()) << 32) ^ (attempt << 24);
  mix ^= mix >> 33;
  mix *= 0xff51afd7ed558ccdULL;
  mix ^= mix >> 33;
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 8; ++i) {
    suffix += kLetters[mix % 36];
    mix /= 36;
  }
  return suffix;
}

}  // namespace

int FileReplacement::Create(const std::string& path, const struct stat& existing) {
  if (!S_ISREG(existing.st_mode) || existing.st_nlink != 1) return kInPlace;
  // Through symbolic links to the file itself, which is what is replaced;
  // the links stay.
  std::string resolved;
  struct stat now;
  if (const int result = io_.RealPath(path, resolved); result != 0) return result;
  if (const int result = io_.Stat(resolved, now); result != 0) return result;
  original_ = FileIdentity{existing.st_dev, existing.st_ino};
  // A name that is no path to the file (a descriptor's of a deleted file).
  if (FileIdentity{now.st_dev, now.st_ino} != original_) return kInPlace;
  final_path_ = resolved;
  const int fd = CreateBeside(DirectoryOf(resolved));
  if (fd < 0) return fd;
  struct stat made;
  int result = io_.Fstat(fd, made);
  if (result == 0 && (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid)) {
    result = io_.Fchown(fd, existing.st_uid, existing.st_gid);
    if (MeansNotAllowed(-result)) result = kInPlace;
  }
  // After the owner, which may clear the set-ID bits.
  if (result == 0) result = io_.Fchmod(fd, existing.st_mode & 07777);
  if (result == 0) return fd;
  io_.Close(fd);
  Discard();
  return result;
}

int FileReplacement::CreateBeside(const std::string& directory) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = directory + "/.plux-" + NameSuffix(static_cast<uint64_t>(attempt));
    const int fd = io_.Open(name, kFlags, 0600);
    if (fd == -EEXIST) continue;
    if (fd >= 0) {
      temporary_ = std::move(name);
      return fd;
    }
    return MeansNotAllowed(-fd) ? kInPlace : fd;
  }
  return -EEXIST;
}

int FileReplacement::Commit() {
  // A path that leads to another file by now (one put in its place during
  // the run) is left alone.
  struct stat now;
  int result = io_.Stat(final_path_, now);
  if (result == 0 && FileIdentity{now.st_dev, now.st_ino} != original_) result = -EEXIST;
  if (result == 0) result = io_.Rename(temporary_, final_path_);
  if (result != 0) {
    Discard();
    return result;
  }
  temporary_.clear();
  return 0;
}

void FileReplacement::Discard() {
  if (temporary_.empty()) return;
  io_.Unlink(temporary_);
  temporary_.clear();
}

}  // namespace plux
