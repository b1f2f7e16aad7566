// Every file operation of a complete run failing, one at a time: each such
// run must end through the fatal path, and the report must hold a prefix of
// the complete report.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "platform/fd_sink.h"
#include "support/config_builder.h"
#include "support/faulty_io.h"
#include "support/in_process_run.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::FaultyIo;
using testing::ReadFile;
using testing::TestDir;

struct RunOutcome {
  int status;
  std::string console;
  bool fired;
};

RunOutcome RunWithFault(const std::filesystem::path& dir, int fail_at, int error,
                        FaultyIo::Counted counted = FaultyIo::Counted::kAll) {
  std::filesystem::remove(dir / "REPORT.TXT");
  FaultyIo io(fail_at, error, counted);
  const auto [status, console] = testing::RunInProcess(dir, io);
  return {status, console, io.fired()};
}

TEST(IoFaultTest, EveryFailingOperationEndsThroughTheFatalPath) {
  TestDir dir;
  std::filesystem::copy(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample", dir.path(),
                        std::filesystem::copy_options::recursive);
  const std::string complete =
      ReadFile(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample-report.txt");
  const std::set<std::string> messages = {"Disk-media error", "Device I/O error", "Disk full",
                                          "Too many files"};
  for (int error : {EIO, ENOSPC}) {
    int fail_at = 1;
    for (;; ++fail_at) {
      ASSERT_LT(fail_at, 1000) << "the run never completes";
      const RunOutcome run = RunWithFault(dir.path(), fail_at, error);
      if (!run.fired) {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(ReadFile(dir / "REPORT.TXT"), complete);
        break;
      }
      EXPECT_EQ(run.status, 1) << "operation " << fail_at << ": " << run.console;
      const std::string prefix = "\nWorking...\n\n";
      ASSERT_EQ(run.console.substr(0, prefix.size()), prefix) << fail_at;
      const std::string line = run.console.substr(prefix.size());
      const std::string message = line.substr(0, line.find(" in module PLXREP   at address "));
      EXPECT_TRUE(messages.count(message)) << "operation " << fail_at << ": " << line;
      if (std::filesystem::exists(dir / "REPORT.TXT")) {
        const std::string report = ReadFile(dir / "REPORT.TXT");
        EXPECT_EQ(report, complete.substr(0, report.size())) << "operation " << fail_at;
      }
    }
    EXPECT_GT(fail_at, 10) << "too few operations counted";
  }
}

TEST(IoFaultTest, AFailingBlockWriteKeepsTheBlocksBeforeIt) {
  // A report of several output blocks.
  TestDir dir;
  std::filesystem::create_directory(dir / "MWORK");
  testing::ManyEchoAreas(3000).WriteTo(dir / "echos.dat");
  ASSERT_EQ(RunWithFault(dir.path(), 0, ENOSPC).status, 0);
  const std::string complete = ReadFile(dir / "REPORT.TXT");
  ASSERT_GT(complete.size(), 3 * BufferedWriter::kBlockSize);
  for (int fail_at = 1; fail_at <= 3; ++fail_at) {
    const RunOutcome run = RunWithFault(dir.path(), fail_at, ENOSPC, FaultyIo::Counted::kWrites);
    EXPECT_EQ(run.status, 1) << fail_at;
    EXPECT_EQ(run.console.find("\nWorking...\n\nDisk full in module PLXREP"), 0u) << run.console;
    const std::string report = ReadFile(dir / "REPORT.TXT");
    // The blocks before the failing one, each nearly full.
    const size_t blocks = static_cast<size_t>(fail_at - 1);
    EXPECT_LE(report.size(), blocks * BufferedWriter::kBlockSize) << fail_at;
    EXPECT_GE(report.size(), blocks * (BufferedWriter::kBlockSize - 1024)) << fail_at;
    EXPECT_TRUE(report == complete.substr(0, report.size())) << fail_at;
  }
}

}  // namespace
}  // namespace plux
