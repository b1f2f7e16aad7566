// Every file operation of a complete run failing, one at a time: each such
// run must end through the fatal path, and the report must hold a prefix of
// the complete report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "export/export_format.h"
#include "platform/fd_sink.h"
#include "platform/posix_io.h"
#include "platform/signals.h"
#include "support/config_builder.h"
#include "support/faulty_io.h"
#include "support/in_process_run.h"
#include "support/nth_operation_io.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::FaultyIo;
using testing::ReadFile;
using testing::TemporaryFiles;
using testing::TestDir;
using testing::WriteFile;

struct RunOutcome {
  int status;
  std::string console;
  bool fired;
};

RunOutcome RunWithFault(const std::filesystem::path& dir, int fail_at, int error,
                        FaultyIo::Counted counted = FaultyIo::Counted::kAll) {
  std::filesystem::remove(dir / "REPORT.TXT");
  FaultyIo io(fail_at, error, counted);
  const auto [status, console, standard_output] = testing::RunInProcess(dir, io);
  return {status, console, io.fired()};
}

// The sample, copied into `dir`.
void CopySample(const TestDir& dir) {
  std::filesystem::copy(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample", dir.path(),
                        std::filesystem::copy_options::recursive);
}

TEST(IoFaultTest, EveryFailingOperationEndsThroughTheFatalPath) {
  TestDir dir;
  CopySample(dir);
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

// The JSON document and the check under the same sweep, quiet. A run that
// ends with status 0 wrote exactly what a run without faults writes; the
// document of any other run is a prefix of the complete one, and the
// failure is one line on standard error.
TEST(IoFaultTest, JsonAndCheckFailOnlyThroughTheFatalPath) {
  TestDir dir;
  CopySample(dir);
  const struct {
    const char* name;
    bool check;
    std::string target;  // the JSON document's; empty: standard output
  } modes[] = {
      {"--json OUT.JSON", false, "OUT.JSON"},
      {"--json", false, ""},
      {"--check", true, ""},
  };
  for (const auto& mode : modes) {
    Options options;
    options.quiet = true;
    options.json = !mode.check;
    options.check = mode.check;
    options.command_tail = mode.target;
    const auto output_of = [&](const testing::InProcessResult& run) {
      if (mode.target.empty()) return run.standard_output;
      return std::filesystem::exists(dir / mode.target) ? ReadFile(dir / mode.target) : "";
    };
    const testing::InProcessResult clean = testing::RunInProcess(dir.path(), SystemIo(), options);
    const std::string complete = output_of(clean);
    ASSERT_EQ(clean.status, mode.check ? 1 : 0) << mode.name;  // the sample has errors
    ASSERT_FALSE(complete.empty());
    for (int error : {EIO, ENOSPC}) {
      int fail_at = 1;
      for (;; ++fail_at) {
        ASSERT_LT(fail_at, 1000) << mode.name << ": the run never completes";
        if (!mode.target.empty()) std::filesystem::remove(dir / mode.target);
        FaultyIo io(fail_at, error);
        const testing::InProcessResult run = testing::RunInProcess(dir.path(), io, options);
        const std::string output = output_of(run);
        const std::string where =
            std::string(mode.name) + ", operation " + std::to_string(fail_at) + ": " + run.console;
        if (!io.fired()) {
          EXPECT_EQ(run.status, clean.status) << where;
          EXPECT_TRUE(output == complete) << where;
          break;
        }
        if (mode.check && run.status == 1) {
          // A file the check cannot read is one of its findings.
          EXPECT_NE(output.find("[unreadable-file]"), std::string::npos) << where << output;
          continue;
        }
        EXPECT_TRUE(output == complete.substr(0, output.size())) << where;
        // A file that was not there is not there after a failure either.
        if (!mode.target.empty()) {
          EXPECT_FALSE(std::filesystem::exists(dir / mode.target)) << where;
        }
        // A failing output ends the check with status 2, without its count.
        EXPECT_EQ(run.status, mode.check ? 2 : 1) << where;
        EXPECT_EQ(run.console.find("warning"), std::string::npos) << where;
        // Quiet: the failure is one line, which names the file.
        EXPECT_TRUE(run.console.starts_with("plux: ")) << where;
        EXPECT_EQ(run.console.find('\n'), run.console.size() - 1) << where;
      }
      EXPECT_GT(fail_at, 10) << mode.name << ": too few operations counted";
    }
  }
}

unsigned ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A document or an export over an existing file, every operation failing in
// turn: the file is whole, the new one or the old one, never a mix, keeps its
// mode, and no temporary file is left. Where a new file may not be made
// beside it (EACCES), it is written in place.
TEST(IoFaultTest, AFileReplacedWholeIsTheOldOneAfterAnyFailure) {
  TestDir dir;
  CopySample(dir);
  const std::string old = "the file as it was\n";
  const struct {
    const char* name;
    bool check;
    std::optional<ExportFormat> format;
  } modes[] = {
      {"--json OUT", false, std::nullopt},
      {"--check --json OUT", true, std::nullopt},
      {"--export=crashmail OUT", false, ExportFormat::kCrashMail},
  };
  for (const auto& mode : modes) {
    Options options;
    options.quiet = true;
    options.json = !mode.format;
    options.check = mode.check;
    options.export_format = mode.format;
    options.command_tail = "OUT";
    // As root, the file is another user's, so that the new one is given its
    // owner as well.
    const bool root = geteuid() == 0;
    const auto put_old = [&] {
      WriteFile(dir / "OUT", old);
      std::filesystem::permissions(dir / "OUT", std::filesystem::perms(0640));
      if (root) {
        ASSERT_EQ(chown((dir / "OUT").c_str(), 65534, 65534), 0);
      }
    };
    put_old();
    const int clean = testing::RunInProcess(dir.path(), SystemIo(), options).status;
    const std::string complete = ReadFile(dir / "OUT");
    ASSERT_NE(complete, old) << mode.name;
    for (int error : {EIO, ENOSPC, EACCES}) {
      int fail_at = 1;
      for (;; ++fail_at) {
        ASSERT_LT(fail_at, 1000) << mode.name << ": the run never completes";
        put_old();
        FaultyIo io(fail_at, error);
        const testing::InProcessResult run = testing::RunInProcess(dir.path(), io, options);
        const std::string where = std::string(mode.name) + ", errno " + std::to_string(error) +
                                  ", operation " + std::to_string(fail_at) + ": " + run.console;
        const std::string now = ReadFile(dir / "OUT");
        EXPECT_EQ(ModeOf(dir / "OUT"), 0640u) << where;
        struct stat info {};
        ASSERT_EQ(stat((dir / "OUT").c_str(), &info), 0);
        if (root) {
          EXPECT_EQ(info.st_uid, 65534u) << where;
        }
        EXPECT_EQ(TemporaryFiles(dir.path()), std::vector<std::string>{}) << where;
        if (!io.fired()) {
          EXPECT_EQ(run.status, clean) << where;
          EXPECT_TRUE(now == complete) << where;
          break;
        }
        // A file the check cannot read is one of its findings.
        if (mode.check && run.status == 1 && now.find("unreadable-file") != std::string::npos) {
          continue;
        }
        // No new file beside it: the file itself is written.
        if (error == EACCES && run.status == clean && now == complete) continue;
        EXPECT_TRUE(now == old) << where;
        EXPECT_EQ(run.status, mode.check ? 2 : 1) << where;
      }
      EXPECT_GT(fail_at, 10) << mode.name << ": too few operations counted";
    }
  }
}

// A stop signal at any point of an export over an existing file or to a new
// one: the run ends with the signal and the file as it was (or absent), or
// (the signal too late to stop it) the run completes; no temporary file is
// left either way.
TEST(IoFaultTest, AStopSignalLeavesTheFileAsItWas) {
  TestDir dir;
  CopySample(dir);
  Options options;
  options.quiet = true;
  options.export_format = ExportFormat::kBinkd;
  options.command_tail = "binkd.inc";
  ASSERT_EQ(testing::RunInProcess(dir.path(), SystemIo(), options).status, 0);
  const std::string complete = ReadFile(dir / "binkd.inc");
  for (const bool existed : {true, false}) {
    const std::string old = existed ? "the file as it was\n" : "";
    int stopped = 0;
    for (int at = 1;; ++at) {
      ASSERT_LT(at, 1000) << "the run never completes";
      std::filesystem::remove(dir / "binkd.inc");
      if (existed) WriteFile(dir / "binkd.inc", old);
      testing::NthOperationIo io(at, [] { signal_state::stop_signal = SIGTERM; });
      bool interrupted = false;
      try {
        testing::RunInProcess(dir.path(), io, options);
      } catch (const Interrupted& stop) {
        interrupted = stop.signal_number == SIGTERM;
      }
      signal_state::stop_signal = 0;
      const std::string where = std::string(existed ? "over a file" : "a new file") +
                                ", signal at operation " + std::to_string(at);
      EXPECT_EQ(TemporaryFiles(dir.path()), std::vector<std::string>{}) << where;
      if (interrupted) {
        ++stopped;
        EXPECT_EQ(std::filesystem::exists(dir / "binkd.inc"), existed) << where;
        if (existed) {
          EXPECT_TRUE(ReadFile(dir / "binkd.inc") == old) << where;
        }
      } else {
        EXPECT_TRUE(ReadFile(dir / "binkd.inc") == complete) << where;
      }
      if (!io.fired()) break;
    }
    EXPECT_GT(stopped, 5);
  }
}

// A stop signal at any point of a printed report, up to the last write into
// the spooler: the run ends with the signal, or (the signal too late to stop
// it) the spooler prints the whole report. Never does the run end as if all
// was well with the job cancelled.
TEST(IoFaultTest, AStopSignalWhilePrintingEndsTheRunOrThePrintIsWhole) {
  TestDir dir;
  CopySample(dir);
  // The spooler keeps the report only when it runs to its end.
  TestDir spooler;
  std::filesystem::create_directory(spooler / "bin");
  WriteFile(spooler / "bin/lp",
            "#!/bin/sh\ncat > \"$LP_RECEIVED.part\" && sleep 0.5 && "
            "mv \"$LP_RECEIVED.part\" \"$LP_RECEIVED\"\n");
  chmod((spooler / "bin/lp").c_str(), 0755);
  const std::string received = (spooler / "received").string();
  const char* path = std::getenv("PATH");
  const std::string saved_path = path == nullptr ? "" : path;
  setenv("PATH", ((spooler / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  setenv("LP_RECEIVED", received.c_str(), 1);
  Options options;
  options.quiet = true;
  options.command_tail = "PRN";
  ASSERT_EQ(testing::RunInProcess(dir.path(), SystemIo(), options).status, 0);
  const std::string complete = ReadFile(received);
  ASSERT_FALSE(complete.empty());
  int stopped = 0;
  for (int at = 1;; ++at) {
    ASSERT_LT(at, 1000) << "the run never completes";
    std::filesystem::remove(received);
    testing::NthOperationIo io(at, [] { signal_state::stop_signal = SIGTERM; });
    bool interrupted = false;
    int status = -1;
    try {
      status = testing::RunInProcess(dir.path(), io, options).status;
    } catch (const Interrupted& stop) {
      interrupted = stop.signal_number == SIGTERM;
    }
    signal_state::stop_signal = 0;
    const std::string where = "signal at operation " + std::to_string(at);
    if (interrupted) {
      ++stopped;
    } else {
      EXPECT_EQ(status, 0) << where;
      EXPECT_TRUE(std::filesystem::exists(received) && ReadFile(received) == complete) << where;
    }
    if (!io.fired()) break;
  }
  EXPECT_GT(stopped, 5);
  setenv("PATH", saved_path.c_str(), 1);
  unsetenv("LP_RECEIVED");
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

// Passes every operation on, but a write past the first MiB fails as on a
// full disk: a run that went wrong (writing the same bytes without end) is
// ended rather than left to fill the disk.
class CappedIo : public FaultyIo {
 public:
  CappedIo() : FaultyIo(0, 0) {}
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    if (written_ > (size_t{1} << 20)) return -ENOSPC;
    written_ += size;
    return FaultyIo::Write(fd, buffer, size);
  }

 private:
  size_t written_ = 0;
};

// Counts the writes to standard output.
class StandardOutputWrites : public CappedIo {
 public:
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    if (fd == STDOUT_FILENO) ++count;
    return CappedIo::Write(fd, buffer, size);
  }
  int count = 0;
};

TEST(IoFaultTest, StandardOutputGetsTheSampleInOneWrite) {
  // Every line, and every line end, is collected before it goes out.
  TestDir dir;
  CopySample(dir);
  std::vector<std::pair<std::string, Options>> modes;
  Options report;
  report.command_tail = "-";
  modes.emplace_back("the report", report);
  Options json;
  json.json = true;
  modes.emplace_back("--json", json);
  for (const ExportFormatInfo& format : kExportFormats) {
    Options exported;
    exported.export_format = format.format;
    modes.emplace_back(std::string(format.name), exported);
  }
  for (auto& [name, options] : modes) {
    options.quiet = true;
    StandardOutputWrites io;
    const testing::InProcessResult run = testing::RunInProcess(dir.path(), io, options);
    EXPECT_EQ(run.status, 0) << name << ": " << run.console;
    EXPECT_GT(std::count(run.standard_output.begin(), run.standard_output.end(), '\n'), 10) << name;
    EXPECT_EQ(io.count, 1) << name;
  }
}

// A stop signal arrives while links.dat is being opened, as the system's
// calls see one: the signal noted, the call given up.
class SignalAtLinks : public CappedIo {
 public:
  ~SignalAtLinks() override { signal_state::stop_signal = 0; }
  int Open(const std::string& path, int flags, mode_t mode) override {
    if (path.ends_with("links.dat")) {
      signal_state::stop_signal = SIGTERM;
      throw Interrupted{SIGTERM};
    }
    return CappedIo::Open(path, flags, mode);
  }
};

TEST(IoFaultTest, AStopSignalStillWritesWhatTheBufferHoldsToAFile) {
  // The report so far has not reached a block's size: it is all in the
  // buffer, and a file is written in full whatever signal ends the run.
  TestDir dir;
  CopySample(dir);
  const std::string complete =
      ReadFile(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample-report.txt");
  int signal_number = 0;
  try {
    SignalAtLinks io;
    testing::RunInProcess(dir.path(), io);
  } catch (const Interrupted& stop) {
    signal_number = stop.signal_number;
  }
  EXPECT_EQ(signal_number, SIGTERM);
  const std::string report = ReadFile(dir / "REPORT.TXT");
  const size_t node_section = complete.find("Node Configuration");
  ASSERT_NE(node_section, std::string::npos);
  EXPECT_GE(report.size(), node_section);
  EXPECT_LT(report.size(), complete.size());
  EXPECT_TRUE(report == complete.substr(0, report.size())) << report;
}

}  // namespace
}  // namespace plux
