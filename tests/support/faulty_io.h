// An Io that passes every operation to the system but makes the n-th one
// (open, read, write or close, counted from 1) fail with a chosen errno.
#pragma once

#include "platform/posix_io.h"

namespace plux::testing {

class FaultyIo : public Io {
 public:
  FaultyIo(int fail_at, int error) : fail_at_(fail_at), error_(error) {}

  int Open(const std::string& path, int flags, mode_t mode) override {
    return Fails() ? -error_ : SystemIo().Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* buffer, size_t size) override {
    return Fails() ? -error_ : SystemIo().Read(fd, buffer, size);
  }
  ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
    return Fails() ? -error_ : SystemIo().Pread(fd, buffer, size, offset);
  }
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    return Fails() ? -error_ : SystemIo().Write(fd, buffer, size);
  }
  int Close(int fd) override {
    if (!Fails()) return SystemIo().Close(fd);
    SystemIo().Close(fd);  // the descriptor is gone all the same
    return -error_;
  }

  // Whether the n-th operation was reached.
  bool fired() const { return count_ >= fail_at_; }

 private:
  bool Fails() { return ++count_ == fail_at_; }

  int fail_at_;
  int error_;
  int count_ = 0;
};

}  // namespace plux::testing
