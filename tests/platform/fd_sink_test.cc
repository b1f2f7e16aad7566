#include "platform/fd_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "support/report_capture.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::RaisesFatal;
using testing::ReadFile;
using testing::TestDir;

// Writes one byte a call, as a slow pipe or a signal may cut a write short,
// and fails the n-th write (from 1) with ENOSPC when n is not 0.
class TrickleIo : public Io {
 public:
  explicit TrickleIo(int fail_at = 0) : fail_at_(fail_at) {}
  int Open(const std::string& path, int flags, mode_t mode) override {
    return SystemIo().Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* buffer, size_t size) override {
    return SystemIo().Read(fd, buffer, size);
  }
  ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
    return SystemIo().Pread(fd, buffer, size, offset);
  }
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    if (++writes_ == fail_at_) return -ENOSPC;
    return SystemIo().Write(fd, buffer, size > 0 ? 1 : 0);
  }
  int Close(int fd) override { return SystemIo().Close(fd); }

 private:
  int fail_at_;
  int writes_ = 0;
};

int OpenForWriting(const std::filesystem::path& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

TEST(FdSinkTest, ShortWritesAreCompleted) {
  TestDir dir;
  TrickleIo io;
  FdSink sink(io, OpenForWriting(dir / "out"), true);
  sink.Write("one byte at a time");
  sink.Close();
  EXPECT_EQ(ReadFile(dir / "out"), "one byte at a time");
}

TEST(FdSinkTest, NothingMoreIsWrittenAfterAFailedWrite) {
  // The output stays a prefix of what was sent: once a write has failed
  // part-way, later ones (while the run ends) do not reach the file.
  TestDir dir;
  TrickleIo io(4);
  FdSink sink(io, OpenForWriting(dir / "out"), true);
  EXPECT_TRUE(RaisesFatal([&] { sink.Write("abcdef"); }, ErrorCode::kDiskFull));
  sink.IgnoreErrors();
  sink.Write("xyz");
  sink.CloseQuietly();
  EXPECT_EQ(ReadFile(dir / "out"), "abc");

  // The same while errors are already ignored: the failure is silent.
  TrickleIo quiet_io(1);
  FdSink quiet(quiet_io, OpenForWriting(dir / "quiet"), true);
  quiet.IgnoreErrors();
  quiet.Write("a");
  quiet.Write("b");
  quiet.CloseQuietly();
  EXPECT_EQ(ReadFile(dir / "quiet"), "");
}

}  // namespace
}  // namespace plux
