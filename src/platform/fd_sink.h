// Byte sinks: where finished output bytes go. A sink either takes every byte or
// ends the run through the fatal path; Close reports errors that show only then.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/posix_io.h"

namespace plux {

// Takes output bytes; Write and Close raise a fatal error on failure.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Finishes the output. Calling it again does nothing.
  virtual void Close() = 0;
  // Finishes the output while the run is already failing: errors are ignored.
  virtual void CloseQuietly() = 0;
  // From now on write errors are ignored (used while reporting a fatal error).
  virtual void IgnoreErrors() {}
};

// A sink on a file descriptor, optionally owning (and so closing) it. Once
// errors are ignored and a stop signal has arrived, it never waits for a
// reader: a regular file is still written in full, a pipe or terminal only
// gets short writes that it takes at once.
class FdSink : public ByteSink {
 public:
  FdSink(Io& io, int fd, bool owns_fd) : io_(io), fd_(fd), owns_fd_(owns_fd) {}
  ~FdSink() override { CloseQuietly(); }
  FdSink(const FdSink&) = delete;
  FdSink& operator=(const FdSink&) = delete;

  void Write(std::string_view bytes) override;
  void Close() override;
  void CloseQuietly() override;

  void IgnoreErrors() override { ignore_errors_ = true; }

  // For the console: after a write that a stop signal cut short, the short
  // writes of the tidy-up (the colour reset) still go out, since what counts
  // there is the terminal's state rather than an unbroken stream.
  void KeepTidyingUpAfterAStop() { tidy_up_after_stop_ = true; }
  // The file written to, by the name it was given and the path it was
  // mapped to, for the message of a failing write or close.
  void Name(std::string name, std::string path) { name_ = FileDetail{name, path, 0, ""}; }
  // For an output on standard output: a reader that has gone away ends the
  // run as the signal SIGPIPE would, without a message.
  void EndWhenTheReaderGoes() { end_when_reader_goes_ = true; }
  // The descriptor written to; -1 once closed.
  int fd() const { return fd_; }

 private:
  [[noreturn]] void Fail(int error, FileOperation operation) const;
  void WriteWhileStopping(std::string_view bytes);
  int WriteAllWhileStopping(std::string_view bytes);

  Io& io_;
  int fd_;
  bool owns_fd_;
  bool ignore_errors_ = false;
  bool broken_ = false;
  bool tidy_up_after_stop_ = false;
  bool end_when_reader_goes_ = false;
  std::optional<FileDetail> name_;
};

// Discards every byte (the DOS null device).
class NullSink : public ByteSink {
 public:
  void Write(std::string_view) override {}
  void Close() override {}
  void CloseQuietly() override {}
};

// Collects small writes and hands them to a sink in large blocks.
class BufferedWriter {
 public:
  explicit BufferedWriter(ByteSink& sink) : sink_(sink), buffer_(new char[kBlockSize]) {}

  void Append(std::string_view bytes) {
    if (bytes.empty()) return;  // an empty view may have no data to copy from
    if (bytes.size() > kBlockSize - used_) {
      AppendLarge(bytes);
      return;
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void Append(char byte) {
    if (used_ == kBlockSize) Flush();
    buffer_[used_++] = byte;
  }
  void Flush();

  static constexpr size_t kBlockSize = 512 * 1024;

  // Direct access for callers that fill the buffer themselves: the free
  // space at its end, and how much of it they used.
  char* free_space() { return buffer_.get() + used_; }
  size_t free_size() const { return kBlockSize - used_; }
  void Commit(size_t size) { used_ += size; }
  // What is waiting in the buffer.
  const char* data() const { return buffer_.get(); }
  size_t size() const { return used_; }

 private:
  void AppendLarge(std::string_view bytes);

  ByteSink& sink_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

}  // namespace plux
