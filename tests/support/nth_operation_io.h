// An Io that passes every operation to the system, but at the n-th open, read
// or write (counted from 1) first does what a test says: throws as an
// allocation inside it would, or notes a stop signal as its handler does.
// Close is not counted: it runs in destructors too, where nothing may throw.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/posix_io.h"

namespace plux::testing {

class NthOperationIo : public Io {
 public:
  NthOperationIo(int at, std::function<void()> act) : at_(at), act_(std::move(act)) {}

  int Open(const std::string& path, int flags, mode_t mode) override {
    Count();
    return SystemIo().Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* buffer, size_t size) override {
    Count();
    return SystemIo().Read(fd, buffer, size);
  }
  ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
    Count();
    return SystemIo().Pread(fd, buffer, size, offset);
  }
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    Count();
    return SystemIo().Write(fd, buffer, size);
  }
  int Close(int fd) override { return SystemIo().Close(fd); }

  // Whether the n-th operation was reached.
  bool fired() const { return count_ >= at_; }

 private:
  void Count() {
    if (++count_ == at_) act_();
  }

  int at_;
  std::function<void()> act_;
  int count_ = 0;
};

}  // namespace plux::testing
