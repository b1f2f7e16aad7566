// The seam through which every file, pipe and terminal byte passes: open,
// read, write and close. The system's calls retry after EINTR unless a stop
// signal arrived; failures come back as -errno. Tests put an Io of their own
// in its place to make any single operation fail.
#pragma once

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
