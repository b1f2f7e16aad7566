#include "platform/keyboard.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "support/faulty_io.h"
#include "support/report_capture.h"

namespace plux {
namespace {

using testing::RaisesFatal;

// Runs `rescue` on a thread of its own unless Cancel comes first within a
// generous time: a read that waits for ever in error is let go, and the test
// fails instead of hanging.
class Watchdog {
 public:
  explicit Watchdog(std::function<void()> rescue)
      : thread_([this, rescue = std::move(rescue)] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!cancelled_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) {
            fired_ = true;
            rescue();
          }
        }) {}
  ~Watchdog() { Cancel(); }
  // Stops the watchdog; true when it had already fired.
  bool Cancel() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    cancelled_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cancelled_;
  bool done_ = false;
  std::atomic<bool> fired_ = false;
  std::thread thread_;
};

struct Pipe {
  Pipe() {
    if (pipe(ends) != 0) ends[0] = ends[1] = -1;
  }
  ~Pipe() {
    for (int fd : ends) {
      if (fd >= 0) close(fd);
    }
  }
  void Write(std::string_view bytes) const {
    ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWriteEnd() {
    close(ends[1]);
    ends[1] = -1;
  }
  int ends[2];
};

TEST(KeyboardTest, LoneEscapeIsAKeyOnceTheRestOfASequenceFailsToCome) {
  // Nothing follows the ESC for now: waiting for the rest of a sequence
  // times out, and the key typed next is a key of its own.
  Pipe keys;
  keys.Write("\x1b");
  FdKeySource source(SystemIo(), keys.ends[0]);
  Watchdog watchdog([&] { keys.Write("q"); });
  const Key escape = ReadKey(source);
  ASSERT_FALSE(watchdog.Cancel()) << "the lone ESC waited for the next key";
  EXPECT_EQ(escape.kind, Key::Kind::kNoCharacter);
  keys.Write("p");
  keys.CloseWriteEnd();
  const Key p = ReadKey(source);
  EXPECT_EQ(p.kind, Key::Kind::kCharacter);
  EXPECT_EQ(p.character, 'p');
  EXPECT_EQ(ReadKey(source).kind, Key::Kind::kEndOfInput);
}

// Hands out one byte a read, as a terminal does when the bytes of a key
// arrive apart.
class ByteAtATimeIo : public Io {
 public:
  int Open(const std::string& path, int flags, mode_t mode) override {
    return SystemIo().Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* buffer, size_t size) override {
    return SystemIo().Read(fd, buffer, size > 0 ? 1 : 0);
  }
  ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
    return SystemIo().Pread(fd, buffer, size, offset);
  }
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    return SystemIo().Write(fd, buffer, size);
  }
  int Close(int fd) override { return SystemIo().Close(fd); }
};

TEST(KeyboardTest, SequenceWhoseBytesArriveApartIsOneKey) {
  // The rest of the sequence is waiting on the descriptor, not in the block
  // already read: it is waited for, not taken for keys of its own.
  Pipe keys;
  keys.Write("\x1b[Ax");
  keys.CloseWriteEnd();
  ByteAtATimeIo io;
  FdKeySource source(io, keys.ends[0]);
  EXPECT_EQ(ReadKey(source).kind, Key::Kind::kNoCharacter);
  const Key x = ReadKey(source);
  EXPECT_EQ(x.kind, Key::Kind::kCharacter);
  EXPECT_EQ(x.character, 'x');
  EXPECT_EQ(ReadKey(source).kind, Key::Kind::kEndOfInput);
}

TEST(KeyboardTest, EndOfInputOnATerminalStaysEnded) {
  // A terminal can be read again after an end of input (Ctrl-D); the end
  // stays the end.
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  FdKeySource source(SystemIo(), slave);
  ASSERT_EQ(write(master, "\x04", 1), 1);  // Ctrl-D on an empty line
  EXPECT_EQ(source.Next(), -1);
  Watchdog watchdog([&] { (void)!write(master, "x\n", 2); });
  EXPECT_EQ(source.Next(), -1);
  EXPECT_EQ(source.NextWithin(10), -1);
  EXPECT_FALSE(watchdog.Cancel()) << "the terminal was read again";
  close(master);
  close(slave);
}

TEST(KeyboardTest, ReadErrors) {
  // A terminal that has gone away ends the input; any other read error ends
  // the run with its message.
  {
    Pipe keys;
    keys.Write("k");
    testing::FaultyIo io(1, EIO);
    FdKeySource source(io, keys.ends[0]);
    EXPECT_EQ(source.Next(), -1);
    EXPECT_EQ(source.Next(), -1);
  }
  for (const auto& [error, code] : {std::pair{EPERM, ErrorCode::kDiskMediaError},
                                    std::pair{EBADF, ErrorCode::kPathFileAccessError}}) {
    Pipe keys;
    keys.Write("k");
    testing::FaultyIo io(1, error);
    FdKeySource source(io, keys.ends[0]);
    EXPECT_TRUE(RaisesFatal([&] { source.Next(); }, code)) << error;
  }
}

}  // namespace
}  // namespace plux
