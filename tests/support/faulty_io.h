// An Io that passes every operation to the system but makes the n-th one
// (open, read, write, close or a call on a name or status, counted from 1; or
// the n-th write alone) fail with a chosen errno.
#pragma once

#include "platform/posix_io.h"

namespace plux::testing {

class FaultyIo : public Io {
 public:
  // Which operations are counted.
  enum class Counted { kAll, kWrites };

  FaultyIo(int fail_at, int error, Counted counted = Counted::kAll)
      : fail_at_(fail_at), error_(error), counted_(counted) {}

  int Open(const std::string& path, int flags, mode_t mode) override {
    return Fails(false) ? -error_ : SystemIo().Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* buffer, size_t size) override {
    return Fails(false) ? -error_ : SystemIo().Read(fd, buffer, size);
  }
  ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
    return Fails(false) ? -error_ : SystemIo().Pread(fd, buffer, size, offset);
  }
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    return Fails(true) ? -error_ : SystemIo().Write(fd, buffer, size);
  }
  int Close(int fd) override {
    if (!Fails(false)) return SystemIo().Close(fd);
    SystemIo().Close(fd);  // the descriptor is gone all the same
    return -error_;
  }

  int Fstat(int fd, struct stat& info) override {
    return Fails(false) ? -error_ : SystemIo().Fstat(fd, info);
  }
  int Stat(const std::string& path, struct stat& info) override {
    return Fails(false) ? -error_ : SystemIo().Stat(path, info);
  }
  int RealPath(const std::string& path, std::string& resolved) override {
    return Fails(false) ? -error_ : SystemIo().RealPath(path, resolved);
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Fails(false) ? -error_ : SystemIo().Rename(from, to);
  }
  int Unlink(const std::string& path) override {
    return Fails(false) ? -error_ : SystemIo().Unlink(path);
  }
  int Ftruncate(int fd, off_t length) override {
    return Fails(false) ? -error_ : SystemIo().Ftruncate(fd, length);
  }
  int Fchmod(int fd, mode_t mode) override {
    return Fails(false) ? -error_ : SystemIo().Fchmod(fd, mode);
  }
  int Fchown(int fd, uid_t owner, gid_t group) override {
    return Fails(false) ? -error_ : SystemIo().Fchown(fd, owner, group);
  }

  // Whether the n-th operation was reached.
  bool fired() const { return count_ >= fail_at_; }

 private:
  bool Fails(bool is_write) {
    if (counted_ == Counted::kWrites && !is_write) return false;
    return ++count_ == fail_at_;
  }

  int fail_at_;
  int error_;
  Counted counted_;
  int count_ = 0;
};

}  // namespace plux::testing
