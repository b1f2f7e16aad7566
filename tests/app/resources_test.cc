// Running short of something: memory at any point of a run, a typed file
// name without end, a file size limit, and a console that cannot be written.
// Each ends through the fatal path or does not stop the report at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <new>
#include <string>

#include "app/plux_main.h"
#include "console/console.h"
#include "console/console_output.h"
#include "platform/fatal_error.h"
#include "platform/posix_io.h"
#include "platform/terminal.h"
#include "support/config_builder.h"
#include "support/in_process_run.h"
#include "support/run_plux.h"
#include "support/string_sink.h"
#include "support/test_dir.h"
#include "support/typed_keys.h"

namespace plux {
namespace {

using testing::ReadFile;
using testing::RunOptions;
using testing::RunPlux;
using testing::TestDir;

// Passes every operation to the system, but the n-th open, read or write
// (counted from 1) finds no memory, as an allocation inside it would.
class ExhaustedIo : public Io {
 public:
  explicit ExhaustedIo(int fail_at) : fail_at_(fail_at) {}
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
  // Close runs in destructors too, where nothing may be thrown.
  int Close(int fd) override { return SystemIo().Close(fd); }
  bool fired() const { return count_ >= fail_at_; }

 private:
  void Count() {
    if (++count_ == fail_at_) throw std::bad_alloc();
  }
  int fail_at_;
  int count_ = 0;
};

TEST(ResourcesTest, NoMemoryAnywhereEndsAsOutOfStringSpaceWithTheReportKept) {
  TestDir dir;
  std::filesystem::copy(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample", dir.path(),
                        std::filesystem::copy_options::recursive);
  const std::string complete =
      ReadFile(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample-report.txt");
  for (int fail_at = 1;; ++fail_at) {
    ASSERT_LT(fail_at, 1000) << "the run never completes";
    std::filesystem::remove(dir / "REPORT.TXT");
    ExhaustedIo io(fail_at);
    const auto [status, console] = testing::RunInProcess(dir.path(), io);
    if (!io.fired()) {
      EXPECT_EQ(status, 0);
      EXPECT_GT(fail_at, 10) << "too few operations counted";
      break;
    }
    EXPECT_EQ(status, 1) << fail_at;
    EXPECT_EQ(console.find("\nWorking...\n\nOut of string space in module PLXREP"), 0u)
        << fail_at << ": " << console;
    if (std::filesystem::exists(dir / "REPORT.TXT")) {
      const std::string report = ReadFile(dir / "REPORT.TXT");
      EXPECT_EQ(report, complete.substr(0, report.size())) << fail_at;
    }
  }
}

TEST(ResourcesTest, ATypedNameLongerThanAnyPathIsABadFileName) {
  TestDir dir;
  std::filesystem::create_directory(dir / "MWORK");
  const struct {
    std::string keys;
    std::string what;
  } cases[] = {
      {"F" + std::string(1 << 20, 'a') + "\n", "a megabyte of letters"},
      {"F" + std::string(100000, '\0'), "endless NUL bytes, as from /dev/zero"},
      {"F\x1b[" + std::string(100000, '\0'), "an escape sequence without end"},
  };
  for (const auto& c : cases) {
    const auto result = RunPlux(dir.path(), {}, c.keys);
    EXPECT_EQ(result.exit_code, 1) << c.what;
    EXPECT_NE(result.output.find("\nBad file name in module PLXREP"), std::string::npos)
        << c.what << ": " << result.output.substr(0, 2000);
    // Reading stopped at the bound: no more than that was echoed.
    EXPECT_LT(result.output.size(), 8000u) << c.what;
  }
}

TEST(ResourcesTest, AFileSizeLimitIsDiskFull) {
  TestDir dir;
  std::filesystem::create_directory(dir / "MWORK");
  testing::ManyEchoAreas(1000).WriteTo(dir / "echos.dat");
  RunOptions options;
  options.max_file_size = 4096;
  const auto result = RunPlux(dir.path(), {"report.txt"}, options);
  EXPECT_EQ(result.signal_number, 0);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.output.find("\nDisk full in module PLXREP"), std::string::npos) << result.output;
  EXPECT_LE(std::filesystem::file_size(dir / "REPORT.TXT"), 4096u);
}

TEST(ResourcesTest, AConsoleThatCannotBeWrittenStopsOnlyTheScreenReport) {
  TestDir dir;
  std::filesystem::create_directory(dir / "MWORK");
  std::filesystem::create_symlink("/dev/full", dir / "console");
  RunOptions options;
  options.append_output_to = "console";  // standard output on /dev/full
  const auto file_run = RunPlux(dir.path(), {"report.txt"}, options);
  EXPECT_EQ(file_run.exit_code, 0) << file_run.output;
  EXPECT_NE(ReadFile(dir / "REPORT.TXT").find("Uplink Configuration\r\n"), std::string::npos);

  const auto screen_run = RunPlux(dir.path(), {"SCRN:"}, options);
  EXPECT_EQ(screen_run.exit_code, 1);
  EXPECT_EQ(screen_run.output, "");  // nowhere to show a message

  // The help and the version are the output itself: not written, not done.
  for (const char* option : {"--help", "--version"}) {
    EXPECT_EQ(RunPlux(dir.path(), {option}, options).exit_code, 1) << option;
  }
}

// A console that takes everything but the colour reset at the end of a run,
// which fails unless errors are ignored by then.
class ResetRefusingSink : public StringSink {
 public:
  void Write(std::string_view bytes) override {
    if (!ignoring_ && bytes.find("\x1b[0m") != std::string_view::npos) {
      RaiseFatal(ErrorCode::kDeviceIoError);
    }
    StringSink::Write(bytes);
  }
  void IgnoreErrors() override { ignoring_ = true; }

 private:
  bool ignoring_ = false;
};

TEST(ResourcesTest, AConsoleFailingAtTheLastColourResetEndsTheRunAsUsual) {
  TestDir dir;
  std::filesystem::create_directory(dir / "MWORK");
  Terminal terminal(-1, -1);
  ResetRefusingSink console_bytes;
  ConsoleOutput console_output(console_bytes, console_bytes, ScreenStyle{true, true, 25}, false);
  testing::TypedKeys keys;
  Console console(terminal, console_output, keys, ScreenStyle{true, true, 25});
  int status = -1;
  EXPECT_NO_THROW(
      status = RunPlux(Options{.command_tail = "Scrn:", .unknown_option = "", .printer_raw = false},
                       console, console_output, DosFileSystem(dir.path().string(), {})));
  EXPECT_EQ(status, 0);
  EXPECT_NE(console_bytes.bytes().find("Uplink Configuration\n"), std::string::npos);
}

}  // namespace
}  // namespace plux
