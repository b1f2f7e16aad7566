// Byte sinks: where finished output bytes go. A sink either takes every byte or
// ends the run through the fatal path; Close reports errors that show only then.
#pragma once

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

// A sink on a file descriptor, optionally owning (and so closing) it.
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

 private:
  Io& io_;
  int fd_;
  bool owns_fd_;
  bool ignore_errors_ = false;
  bool broken_ = false;
};

// Keeps every byte in memory; for tests and in-memory runs.
class StringSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  void Close() override {}
  void CloseQuietly() override {}
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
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
  explicit BufferedWriter(ByteSink& sink) : sink_(sink) { buffer_.reserve(kBlockSize); }
  void Append(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBlockSize) Flush();
  }
  void Append(char byte) {
    buffer_.push_back(byte);
    if (buffer_.size() >= kBlockSize) Flush();
  }
  void Flush();
  ByteSink& sink() { return sink_; }

 private:
  static constexpr size_t kBlockSize = 64 * 1024;
  ByteSink& sink_;
  std::string buffer_;
  std::string spare_;  // the block being written; swapped with buffer_
};

}  // namespace plux
