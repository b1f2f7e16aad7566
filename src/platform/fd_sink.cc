#include "platform/fd_sink.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fatal_error.h"
#include "platform/posix_io.h"
#include "platform/signals.h"

namespace plux {
namespace {

// What a tidy-up after a stop signal still writes to a pipe or terminal: a
// few bytes (the colour reset), and only when they go at once.
constexpr size_t kStoppingWriteLimit = 64;
constexpr int kStoppingWaitMilliseconds = 100;

bool IsRegularFile(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void FdSink::Write(std::string_view bytes) {
  // After a write that failed or was interrupted part-way nothing more is
  // written, so that the output always holds a prefix of what was sent.
  if (fd_ < 0) return;
  if (ignore_errors_ && PendingStopSignal() != 0) {
    if (!broken_ || tidy_up_after_stop_) WriteWhileStopping(bytes);
    return;
  }
  if (broken_) return;
  broken_ = true;
  const int result = WriteAll(io_, fd_, bytes.data(), bytes.size());
  if (result < 0) {
    if (!ignore_errors_) Fail(-result, FileOperation::kWrite);
    return;
  }
  broken_ = false;
}

void FdSink::Fail(int error, FileOperation operation) const {
  if (error == EPIPE && end_when_reader_goes_) throw Interrupted{SIGPIPE};
  if (!name_) RaiseFatal(WriteErrorCode(error));
  FileDetail detail = *name_;
  detail.error_number = error;
  RaiseFileFatal(WriteErrorCode(error), std::move(detail), CallSite::Here(), operation);
}

void FdSink::WriteWhileStopping(std::string_view bytes) {
  // The run is ending after a stop signal. A file gets what it is owed, since
  // writing to it never waits for a reader; a pipe or terminal only what it
  // takes without waiting, so that no reader can hold the end up.
  try {
    if (IsRegularFile(fd_)) {
      if (WriteAllWhileStopping(bytes) < 0) broken_ = true;
      return;
    }
    if (bytes.size() > kStoppingWriteLimit) return;
    struct pollfd wanted {
      fd_, POLLOUT, 0
    };
    if (poll(&wanted, 1, kStoppingWaitMilliseconds) == 1 && (wanted.revents & POLLOUT) != 0) {
      if (io_.Write(fd_, bytes.data(), bytes.size()) < 0) broken_ = true;
    }
  } catch (const Interrupted&) {
    broken_ = true;  // a further signal: nothing more is written
  }
}

int FdSink::WriteAllWhileStopping(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = io_.Write(fd_, bytes.data(), bytes.size());
    if (written <= 0) return written < 0 ? static_cast<int>(written) : -EIO;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

void FdSink::Close() {
  if (fd_ < 0 || !owns_fd_) {
    fd_ = -1;
    return;
  }
  const int fd = fd_;
  fd_ = -1;
  const int result = io_.Close(fd);
  if (result < 0 && !ignore_errors_) Fail(-result, FileOperation::kClose);
}

void FdSink::CloseQuietly() {
  ignore_errors_ = true;
  Close();
}

void BufferedWriter::Flush() {
  if (used_ == 0) return;
  // Emptied first: should the sink fail, the run ends and nothing is retried.
  const size_t size = used_;
  used_ = 0;
  sink_.Write(std::string_view(buffer_.get(), size));
}

void BufferedWriter::AppendLarge(std::string_view bytes) {
  Flush();
  if (bytes.size() >= kBlockSize) {
    sink_.Write(bytes);
  } else {
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
  }
}

}  // namespace plux
