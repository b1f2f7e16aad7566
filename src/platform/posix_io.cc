#include "platform/posix_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/signals.h"

namespace plux {
namespace {

// Runs `call` until it succeeds or fails with something other than EINTR.
template <typename Call>
auto Retrying(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0) return result;
    if (errno != EINTR) return static_cast<decltype(result)>(-errno);
    ThrowIfStopRequested();
  }
}

// The POSIX calls themselves.
class SystemCalls : public Io {
 public:
  int Open(const std::string& path, int flags, mode_t mode) override {
    return Retrying([&] { return ::open(path.c_str(), flags, mode); });
  }
  ssize_t Read(int fd, void* buffer, size_t size) override {
    // A signal that came before the read began would not interrupt it, and
    // a key read may wait for ever.
    ThrowIfStopRequested();
    return Retrying([&] { return ::read(fd, buffer, size); });
  }
  ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
    return Retrying([&] { return ::pread(fd, buffer, size, offset); });
  }
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    return Retrying([&] { return ::write(fd, buffer, size); });
  }
  int Close(int fd) override {
    // close() is not retried: after EINTR the descriptor is gone on Linux.
    if (::close(fd) == 0 || errno == EINTR) return 0;
    return -errno;
  }
};

}  // namespace

int Io::Fstat(int fd, struct stat& info) {
  return Retrying([&] { return ::fstat(fd, &info); });
}

int Io::Stat(const std::string& path, struct stat& info) {
  return Retrying([&] { return ::stat(path.c_str(), &info); });
}

int Io::RealPath(const std::string& path, std::string& resolved) {
  const std::unique_ptr<char, void (*)(void*)> absolute(::realpath(path.c_str(), nullptr),
                                                        std::free);
  if (absolute == nullptr) return -errno;
  resolved = absolute.get();
  return 0;
}

int Io::Rename(const std::string& from, const std::string& to) {
  return Retrying([&] { return ::rename(from.c_str(), to.c_str()); });
}

int Io::Unlink(const std::string& path) {
  for (;;) {
    if (::unlink(path.c_str()) == 0) return 0;
    if (errno != EINTR) return -errno;
  }
}

int Io::Ftruncate(int fd, off_t length) {
  return Retrying([&] { return ::ftruncate(fd, length); });
}

int Io::Fchmod(int fd, mode_t mode) {
  return Retrying([&] { return ::fchmod(fd, mode); });
}

int Io::Fchown(int fd, uid_t owner, gid_t group) {
  return Retrying([&] { return ::fchown(fd, owner, group); });
}

Io& SystemIo() {
  static SystemCalls calls;
  return calls;
}

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

std::optional<FileIdentity> IdentityOfDescriptor(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

int WriteAll(Io& io, int fd, const char* data, size_t size) {
  while (size > 0) {
    // A write cut short by a signal returns what it wrote; the next one
    // would wait again.
    ThrowIfStopRequested();
    const ssize_t written = io.Write(fd, data, size);
    if (written < 0) return static_cast<int>(written);
    if (written == 0) return -EIO;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return 0;
}

ErrorCode OpenErrorCode(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return ErrorCode::kPathNotFound;
    case ENAMETOOLONG:
    case EINVAL:
      return ErrorCode::kBadFileName;
    case EMFILE:
    case ENFILE:
    case ENOSPC:
    case EDQUOT:
      return ErrorCode::kTooManyFiles;
    case EROFS:
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
      return ErrorCode::kPermissionDenied;
    case ENXIO:
    case ENODEV:
      return ErrorCode::kDeviceUnavailable;
    case ENOMEDIUM:
      return ErrorCode::kDiskNotReady;
    case EIO:
      return ErrorCode::kDiskMediaError;
    default:  // EACCES, EPERM, EISDIR and the other refusals
      return ErrorCode::kPathFileAccessError;
  }
}

ErrorCode ReadErrorCode(int error) {
  switch (error) {
    case ENOMEDIUM:
      return ErrorCode::kDiskNotReady;
    case EISDIR:
    case EBADF:
      return ErrorCode::kPathFileAccessError;
    default:
      return ErrorCode::kDiskMediaError;
  }
}

ErrorCode WriteErrorCode(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrorCode::kDiskFull;
    case EROFS:
      return ErrorCode::kPermissionDenied;
    case ENOMEDIUM:
      return ErrorCode::kDiskNotReady;
    default:  // EIO, EPIPE and the rest
      return ErrorCode::kDeviceIoError;
  }
}

}  // namespace plux
