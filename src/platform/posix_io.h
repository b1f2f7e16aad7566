// The POSIX calls through which every file, pipe and terminal byte passes, and
// the mapping of their errno values onto the run's error codes. Calls retry
// after EINTR unless a stop signal arrived; failures come back as -errno.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "console/fatal_error.h"

namespace plux {

int SysOpen(const std::string& path, int flags, mode_t mode = 0);
ssize_t SysRead(int fd, void* buffer, size_t size);
ssize_t SysPread(int fd, void* buffer, size_t size, off_t offset);
ssize_t SysWrite(int fd, const void* buffer, size_t size);
int SysClose(int fd);

// Writes all of `size` bytes; returns 0 or -errno.
int SysWriteAll(int fd, const char* data, size_t size);

// What an errno means when opening, reading or writing a file.
ErrorCode OpenErrorCode(int error);
ErrorCode ReadErrorCode(int error);
ErrorCode WriteErrorCode(int error);

}  // namespace plux
