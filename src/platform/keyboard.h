// Key bytes from a file descriptor (standard input): blocking reads, and reads
// that give up after a short time, for the tail of an escape sequence. Bytes
// are read in blocks: a terminal gives at most one edited line or the keys
// already typed, a pipe what it holds, and what is not yet taken waits here.
#pragma once

#include "platform/key_reader.h"
#include "platform/posix_io.h"

namespace plux {

// Hands out key bytes one at a time from a descriptor; -1 once it has ended.
class FdKeySource : public KeyByteSource {
 public:
  FdKeySource(Io& io, int fd) : io_(io), fd_(fd) {}
  int Next() override;
  int NextWithin(int milliseconds) override;
  void DiscardBuffered() override { taken_ = held_ = 0; }

 private:
  Io& io_;
  int fd_;
  bool ended_ = false;
  unsigned char buffer_[4096];
  size_t taken_ = 0;  // bytes of buffer_ handed out
  size_t held_ = 0;   // bytes of buffer_ read
};

}  // namespace plux
