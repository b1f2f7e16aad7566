// The seam through which every file, pipe and terminal byte passes: open,
// read, write and close, and what is done to a file's name and status: stat,
// rename, unlink, truncate, chmod, chown. The system's calls retry after EINTR unless a
// stop signal arrived; failures come back as -errno. Tests put an Io of their
// own in its place to make any single operation fail.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/fatal_error.h"

namespace plux {

// File operations; each returns its POSIX result, or -errno on failure.
class Io {
 public:
  virtual ~Io() = default;
  virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
  virtual ssize_t Read(int fd, void* buffer, size_t size) = 0;
  virtual ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) = 0;
  virtual ssize_t Write(int fd, const void* buffer, size_t size) = 0;
  virtual int Close(int fd) = 0;

  // The calls on names and status. Each does the system's call unless an Io
  // of a test puts its own in its place.
  virtual int Fstat(int fd, struct stat& info);
  // Symbolic links followed.
  virtual int Stat(const std::string& path, struct stat& info);
  // The absolute path with every link and "." or ".." resolved, in `resolved`.
  virtual int RealPath(const std::string& path, std::string& resolved);
  virtual int Rename(const std::string& from, const std::string& to);
  // Never throws, not even after a stop signal: it tidies up as a run ends.
  virtual int Unlink(const std::string& path);
  virtual int Ftruncate(int fd, off_t length);
  virtual int Fchmod(int fd, mode_t mode);
  virtual int Fchown(int fd, uid_t owner, gid_t group);
};

// The operating system's calls.
Io& SystemIo();

// Which file a path or descriptor is, whatever name reaches it.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity&) const = default;
};

// A file the run reads, by the name it is read under: an output must never
// be one of them.
struct InputFile {
  std::string name;
  FileIdentity identity;
};

// The file at `path` (links followed), or nothing when there is none.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);
// The file open on `fd`, or nothing when fstat fails.
std::optional<FileIdentity> IdentityOfDescriptor(int fd);

// Writes all of `size` bytes; returns 0 or -errno. Throws Interrupted when a
// stop signal has arrived.
int WriteAll(Io& io, int fd, const char* data, size_t size);

// What an errno means when opening, reading or writing a file.
ErrorCode OpenErrorCode(int error);
ErrorCode ReadErrorCode(int error);
ErrorCode WriteErrorCode(int error);

}  // namespace plux
