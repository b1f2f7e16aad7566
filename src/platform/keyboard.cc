/*
 * Both calls hand out buffered bytes before touching the descriptor; the timed one merely polls
 * before letting Next refill the buffer.
 */
#include "platform/keyboard.h"

#include <poll.h>

#include <cerrno>

#include "platform/fatal_error.h"
#include "platform/posix_io.h"
#include "platform/signals.h"

namespace plux {

int FdKeySource::Next() {
  if (taken_ < held_) return buffer_[taken_++];
  if (ended_) return -1;
  const ssize_t got = io_.Read(fd_, buffer_, sizeof buffer_);
  if (got > 0) {
    held_ = static_cast<size_t>(got);
    // Byte 0 is returned now, so a 3-byte read leaves two for later calls.
    taken_ = 1;
    return buffer_[0];
  }
  if (got < 0 && got != -EIO) RaiseFatal(ReadErrorCode(static_cast<int>(-got)));
  ended_ = true;  // end of input, or a terminal that has gone away (EIO)
  return -1;
}

int FdKeySource::NextWithin(int milliseconds) {
  if (taken_ < held_) return buffer_[taken_++];
  if (ended_) return -1;
  struct pollfd wanted {
    fd_, POLLIN, 0
  };
  for (;;) {
    ThrowIfStopRequested();
    const int ready = poll(&wanted, 1, milliseconds);
    // A hang-up also counts as ready; Next then finds the end.
    if (ready > 0) return Next();
    if (ready == 0) return -1;
    if (errno != EINTR) return -1;
    // Other signals restart the full wait.
    ThrowIfStopRequested();
  }
}

}  // namespace plux
