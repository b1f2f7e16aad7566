#include "platform/fd_sink.h"

#include "platform/fatal_error.h"
#include "platform/posix_io.h"

namespace plux {

void FdSink::Write(std::string_view bytes) {
  // After a write that failed or was interrupted part-way nothing more is
  // written, so that the output always holds a prefix of what was sent.
  if (fd_ < 0 || broken_) return;
  broken_ = true;
  const int result = WriteAll(io_, fd_, bytes.data(), bytes.size());
  if (result < 0) {
    if (!ignore_errors_) RaiseFatal(WriteErrorCode(-result));
    return;
  }
  broken_ = false;
}

void FdSink::Close() {
  if (fd_ < 0 || !owns_fd_) {
    fd_ = -1;
    return;
  }
  const int fd = fd_;
  fd_ = -1;
  const int result = io_.Close(fd);
  if (result < 0 && !ignore_errors_) RaiseFatal(WriteErrorCode(-result));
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
