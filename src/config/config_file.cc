#include "config/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/fatal_error.h"
#include "platform/posix_io.h"
#include "platform/signals.h"

namespace plux {

ConfigFile::ConfigFile(std::string_view dos_name, const DosFileSystem& files, MissingFile missing,
                       CallSite where)
    : io_(files.io()), name_(dos_name), path_(files.Resolve(dos_name, where)), where_(where) {
  // Read-only is all this program needs: it never writes a configuration file.
  // O_NONBLOCK keeps a FIFO in the file's place from hanging the open.
  int fd = io_.Open(path_, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
  if (fd == -ENOENT && missing == MissingFile::kLeaveAbsent) {
    exists_ = false;
    window_.resize(kWindowSize);
    return;
  }
  if (fd == -ENOENT) {
    // A missing file is created empty and left behind; a missing directory
    // still fails with ENOENT below. Never through a link: one that points
    // nowhere would have the file made wherever it points.
    fd = io_.Open(path_, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd == -EEXIST) {
      Fail(ErrorCode::kPathFileAccessError, FileOperation::kOpen, 0,
           "a symbolic link to a file that does not exist");
    }
  }
  if (fd < 0) Fail(OpenErrorCode(-fd), FileOperation::kOpen, -fd);
  fd_ = fd;
  struct stat info;
  if (fstat(fd_, &info) != 0) Fail(ReadErrorCode(errno), FileOperation::kOpen, errno);
  if (!S_ISREG(info.st_mode)) {
    Fail(ErrorCode::kPathFileAccessError, FileOperation::kOpen, 0, "not a regular file");
  }
  length_ = static_cast<uint64_t>(info.st_size);
  window_.resize(kWindowSize);
}

void ConfigFile::Fail(ErrorCode code, FileOperation operation, int error_number,
                      std::string_view reason) const {
  RaiseFileFatal(code, FileDetail{name_, path_, error_number, std::string(reason)}, where_,
                 operation);
}

ConfigFile::~ConfigFile() {
  // Reached without Close only when the run is already ending.
  if (fd_ >= 0) io_.Close(fd_);
}

void ConfigFile::Close() {
  if (fd_ < 0) return;
  const int result = io_.Close(fd_);
  fd_ = -1;
  if (result < 0) Fail(ReadErrorCode(-result), FileOperation::kClose, -result);
}

void ConfigFile::FillWindow(uint64_t offset) {
  // A run that writes nowhere it could wait (NUL, a fast file) still meets a
  // stop signal here, once per window.
  ThrowIfStopRequested();
  window_start_ = offset;
  window_length_ = 0;
  while (window_length_ < kWindowSize && window_start_ + window_length_ < length_) {
    const ssize_t got =
        io_.Pread(fd_, window_.data() + window_length_, kWindowSize - window_length_,
                  static_cast<off_t>(window_start_ + window_length_));
    if (got < 0)
      Fail(ReadErrorCode(static_cast<int>(-got)), FileOperation::kRead, static_cast<int>(-got));
    if (got == 0) break;  // the file is shorter than it was: the rest reads as NUL
    window_length_ += static_cast<size_t>(got);
  }
}

std::string_view ConfigFile::View(uint64_t offset, size_t length) {
  if (fd_ < 0 && exists_) Fail(ErrorCode::kBadFileNameOrNumber, FileOperation::kRead, EBADF);
  if (offset < window_start_ || offset + length > window_start_ + window_length_) {
    if (offset < length_) {
      FillWindow(offset);
    } else {
      window_start_ = offset;
      window_length_ = 0;
    }
    // What lies beyond the end of the file (or of what could be read) is NUL.
    if (window_length_ < length) {
      std::memset(window_.data() + window_length_, 0, length - window_length_);
    }
  }
  return std::string_view(window_.data() + (offset - window_start_), length);
}

void ConfigFile::Read(uint64_t offset, size_t length, char* out) {
  if (fd_ < 0 && exists_) Fail(ErrorCode::kBadFileNameOrNumber, FileOperation::kRead, EBADF);
  while (length > 0) {
    if (offset >= length_) {
      std::memset(out, 0, length);
      return;
    }
    if (offset < window_start_ || offset >= window_start_ + window_length_) FillWindow(offset);
    if (window_length_ == 0) {
      std::memset(out, 0, length);
      return;
    }
    const size_t in_window = std::min<uint64_t>(length, window_start_ + window_length_ - offset);
    std::memcpy(out, window_.data() + (offset - window_start_), in_window);
    out += in_window;
    offset += in_window;
    length -= in_window;
  }
}

void ConfigFile::ReadAside(uint64_t offset, size_t length, char* out) {
  if (fd_ < 0 && exists_) Fail(ErrorCode::kBadFileNameOrNumber, FileOperation::kRead, EBADF);
  size_t got_total = 0;
  while (got_total < length && offset + got_total < length_) {
    const size_t wanted =
        static_cast<size_t>(std::min<uint64_t>(length - got_total, length_ - offset - got_total));
    const ssize_t got =
        io_.Pread(fd_, out + got_total, wanted, static_cast<off_t>(offset + got_total));
    if (got < 0)
      Fail(ReadErrorCode(static_cast<int>(-got)), FileOperation::kRead, static_cast<int>(-got));
    if (got == 0) break;  // the file is shorter than it was: the rest reads as NUL
    got_total += static_cast<size_t>(got);
  }
  std::memset(out + got_total, 0, length - got_total);
}

}  // namespace plux
