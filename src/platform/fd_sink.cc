#include "platform/fd_sink.h"

#include "console/fatal_error.h"
#include "platform/posix_io.h"

namespace plux {

void FdSink::Write(std::string_view bytes) {
  if (fd_ < 0) return;
  const int result = SysWriteAll(fd_, bytes.data(), bytes.size());
  if (result < 0 && !ignore_errors_) RaiseFatal(WriteErrorCode(-result));
}

void FdSink::Close() {
  if (fd_ < 0 || !owns_fd_) {
    fd_ = -1;
    return;
  }
  const int fd = fd_;
  fd_ = -1;
  const int result = SysClose(fd);
  if (result < 0 && !ignore_errors_) RaiseFatal(WriteErrorCode(-result));
}

void FdSink::CloseQuietly() {
  ignore_errors_ = true;
  Close();
}

void BufferedWriter::Flush() {
  if (buffer_.empty()) return;
  // Clear first: should the sink fail, the run ends and nothing is retried.
  buffer_.swap(spare_);
  buffer_.clear();
  sink_.Write(spare_);
}

}  // namespace plux
