// Key bytes from a file descriptor (standard input): blocking reads, and reads
// that give up after a short time, for the tail of an escape sequence.
#pragma once

#include "platform/key_reader.h"
#include "platform/posix_io.h"

namespace plux {

// Reads key bytes one at a time from a descriptor; -1 once it has ended.
class FdKeySource : public KeyByteSource {
 public:
  FdKeySource(Io& io, int fd) : io_(io), fd_(fd) {}
  int Next() override;
  int NextWithin(int milliseconds) override;

 private:
  Io& io_;
  int fd_;
  bool ended_ = false;
};

}  // namespace plux
