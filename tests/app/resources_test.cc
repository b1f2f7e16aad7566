// Running short of something: memory at any point of a run, a typed file
// name without end, a file size limit, and a console that cannot be written.
// Each ends through the fatal path or does not stop the report at all.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/plux_main.h"
#include "config/echo_area.h"
#include "config/link.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "console/console.h"
#include "console/console_output.h"
#include "platform/fatal_error.h"
#include "platform/posix_io.h"
#include "platform/terminal.h"
#include "support/config_builder.h"
#include "support/in_process_run.h"
#include "support/nth_operation_io.h"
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

// The n-th open, read or write (counted from 1) finds no memory.
testing::NthOperationIo ExhaustedIo(int fail_at) {
  return testing::NthOperationIo(fail_at, [] { throw std::bad_alloc(); });
}

TEST(ResourcesTest, NoMemoryAnywhereEndsAsOutOfStringSpaceWithTheReportKept) {
  TestDir dir;
  std::filesystem::copy(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample", dir.path(),
                        std::filesystem::copy_options::recursive);
  const std::string complete =
      ReadFile(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample-report.txt");
  for (int fail_at = 1;; ++fail_at) {
    ASSERT_LT(fail_at, 1000) << "the run never completes";
    std::filesystem::remove(dir / "REPORT.TXT");
    testing::NthOperationIo io = ExhaustedIo(fail_at);
    const auto [status, console, standard_output] = testing::RunInProcess(dir.path(), io);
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

// Where the memory taken is kept, so that no allocation can be left out.
void* volatile exhausted_memory = nullptr;

// In a child process: takes every byte of memory there is, so that each
// allocation from now on fails; false when that could not be arranged.
bool ExhaustMemory() {
  // The stack that the run will need is touched now, while it can grow.
  volatile char stack[256 * 1024];
  for (size_t i = 0; i < sizeof stack; i += 4096) stack[i] = 1;
  long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  if (pages <= 0) return false;
  const rlim_t size = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
  const struct rlimit limit { size, RLIM_INFINITY };
  if (setrlimit(RLIMIT_AS, &limit) != 0) return false;
  // What is left in the heap, down to the last byte, each block holding the
  // last so that none is lost.
  void* held = nullptr;
  for (size_t block = 1 << 20; block > 0; block /= 2) {
    while (void* more = std::malloc(std::max(block, sizeof(void*)))) {
      *static_cast<void**>(more) = held;
      held = more;
    }
  }
  // Both kept where an optimiser must believe they are used, so that it
  // cannot leave the allocations out.
  exhausted_memory = held;
  void* volatile probe = std::malloc(1);
  return probe == nullptr;
}

// The check out of memory: status 2 ("the check could not be done") and the
// message on standard error alone, the findings so far a prefix of all.
TEST(ResourcesTest, NoMemoryInTheCheckIsStatusTwoOnStandardError) {
  TestDir dir;
  std::filesystem::copy(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample", dir.path(),
                        std::filesystem::copy_options::recursive);
  const std::string complete =
      ReadFile(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample-check.txt");
  Options options;
  options.check = true;
  for (int fail_at = 1;; ++fail_at) {
    ASSERT_LT(fail_at, 1000) << "the run never completes";
    testing::NthOperationIo io = ExhaustedIo(fail_at);
    const testing::InProcessResult run = testing::RunInProcess(dir.path(), io, options);
    if (!io.fired()) {
      EXPECT_EQ(run.status, 1);  // the sample has errors
      EXPECT_EQ(run.standard_output, complete);
      EXPECT_GT(fail_at, 10) << "too few operations counted";
      break;
    }
    EXPECT_EQ(run.status, 2) << fail_at;
    EXPECT_EQ(run.console.find("Out of string space in module PLXREP"), 0u)
        << fail_at << ": " << run.console;
    EXPECT_EQ(run.standard_output, complete.substr(0, run.standard_output.size())) << fail_at;
  }
}

TEST(ResourcesTest, NoMemoryAtAllStillGivesTheMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator ends the process when memory runs out";
#endif
  const std::string kLine =
      "\nOut of string space in module PLXREP   at address [0-9A-F]{4}:[0-9A-F]{4}\n";
  // The status and the form of the line are still those of the mode asked for.
  const struct {
    std::vector<const char*> args;
    int status;
    std::string error;
  } cases[] = {
      {{"report.txt"}, 1, kLine},
      {{"-q", "report.txt"}, 1, "plux: Out of string space\n"},
      {{"--check"}, 2, kLine},
      {{"-q", "--check", "--json"}, 2, "plux: Out of string space\n"},
  };
  for (const auto& c : cases) {
    TestDir dir;
    int out[2];
    int err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      std::vector<const char*> argv{"plux"};
      argv.insert(argv.end(), c.args.begin(), c.args.end());
      argv.push_back(nullptr);
      if (chdir(dir.path().c_str()) != 0 || !ExhaustMemory()) _exit(99);
      _exit(PluxMain(static_cast<int>(argv.size() - 1), argv.data()));
    }
    close(out[1]);
    close(err[1]);
    const auto read_all = [](int fd) {
      std::string text;
      char buffer[4096];
      for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
      close(fd);
      return text;
    };
    const std::string output = read_all(out[0]);
    const std::string error = read_all(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    const std::string context = c.args.back();
    ASSERT_NE(WEXITSTATUS(status), 99) << "memory could not be used up";
    EXPECT_EQ(WEXITSTATUS(status), c.status) << context;
    EXPECT_EQ(output, "") << context;
    EXPECT_THAT(error, ::testing::MatchesRegex(c.error)) << context;
    EXPECT_FALSE(std::filesystem::exists(dir / "REPORT.TXT"));
    EXPECT_FALSE(std::filesystem::exists(dir / "corvane.dat")) << context;
  }
}

// plux started with `args` and its streams on /dev/null; its process id. The
// child is forked, not spawned: a child that shares this process's memory
// until it starts plux would count this process's peak as its own.
[[maybe_unused]] pid_t StartPlux(const std::vector<std::string>& args) {
  std::string binary = PLUX_BINARY;
  std::vector<std::string> copies = args;
  std::vector<char*> argv{binary.data()};
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) _exit(127);
    for (const int fd : {0, 1, 2}) dup2(null, fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The peak resident memory of the plux run `pid`, in KiB, once it has ended;
// -1 when it could not be waited for.
[[maybe_unused]] long PeakMemoryKibOf(pid_t pid) {
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 127) << status;
  return usage.ru_maxrss;
}

// The peak resident memory of plux run with `args`, in KiB.
[[maybe_unused]] long PeakMemoryKib(const std::vector<std::string>& args) {
  return PeakMemoryKibOf(StartPlux(args));
}

// The check holds a few bytes for each echo name, whatever its length: at
// 100,000 areas of distinct names, --check and --json stay under 8 MiB.
TEST(ResourcesTest, ManyDistinctEchoNamesKeepTheCheckSmall) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory is most of a run's";
#else
  TestDir dir;
  constexpr size_t kAreas = 100000;
  // Written a thousand records at a time, so that this process stays small.
  std::filesystem::create_directory(dir.path() / "MWORK");
  testing::ConfigBytes none;
  none.WriteTo(dir.path() / "MWORK" / "MCONF.DAT");
  std::FILE* file = std::fopen((dir.path() / "echos.dat").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  for (size_t n = 0; n < kAreas; n += 1000) {
    testing::ConfigBytes records(echo_record::kSize * 1000);
    for (size_t k = 0; k < 1000; ++k) {
      records.Text(echo_record::kSize * k + echo_record::kEchoName.offset,
                   "A.LONG.ECHO.NAME.OF.FORTY.CHARACTERS." + std::to_string(n + k));
    }
    ASSERT_EQ(std::fwrite(records.bytes().data(), 1, records.size(), file), records.size());
  }
  ASSERT_EQ(std::fclose(file), 0);
  const std::string in = dir.path().string();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-C", in, "--check"},
        std::vector<std::string>{"-C", in, "--json", "OUT.JSON"}}) {
    const long kib = PeakMemoryKib(args);
    EXPECT_GT(kib, 0) << args[2];
    EXPECT_LT(kib, 8 * 1024) << args[2];
  }
#endif
}

// Every mode keeps a few bytes an area at most: at 320,000 echo areas of
// distinct names, each with nodes that have link records and a system with
// its paths set, so that the exports write every area, each mode (the report,
// --json, --check, --check --json and every export format) stays under 8 MiB.
// The configuration is written once; the modes run side by side.
TEST(ResourcesTest, EveryModeStaysSmallAtManyDistinctAreas) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory is most of a run's";
#else
  TestDir dir;
  constexpr size_t kAreas = 320000;
  constexpr size_t kLinks = 40;
  const auto link_address = [](size_t n) { return "2:250/" + std::to_string(n + 1) + ".0"; };
  std::filesystem::create_directory(dir.path() / "MWORK");
  testing::ConfigBytes none;
  none.WriteTo(dir.path() / "MWORK" / "MCONF.DAT");
  {
    using namespace system_record;
    testing::ConfigBytes system(kBytesRead);
    system.Text(kSysopName, "Ann Example")
        .Text(kOriginLine, "The Lighthouse")
        .Address(kMainAddress, "2:250/999.0")
        .Text(kNetMailDirectory, "C:\\FD\\MAIL\\")
        .Text(kInEchoDirectory, "C:\\FD\\INBOUND\\")
        .Text(kOutEchoDirectory, "C:\\FD\\OUTBOUND\\")
        .Text(kBadEchoDirectory, "C:\\CORVANE\\BAD\\");
    system.WriteTo(dir.path() / "corvane.dat");
  }
  testing::ConfigBytes links(link_record::kSize * kLinks);
  testing::ConfigBytes uplinks(uplink_record::kSize * 4);
  for (size_t n = 0; n < kLinks; ++n) {
    const size_t at = link_record::kSize * n;
    links.Address(at + link_record::kNodeAddress.offset, link_address(n))
        .Text(at + link_record::kPktPassword.offset, "PKT")
        .Text(at + link_record::kGroupFlags.offset, std::string("\xFF\xFF\xFF\x03", 4));
  }
  for (size_t n = 0; n < 4; ++n) {
    const size_t at = uplink_record::kSize * n;
    uplinks.Address(at + uplink_record::kUplinkAddress.offset, link_address(n))
        .Text(at + uplink_record::kAreafixPassword.offset, "AREAFIX");
  }
  links.WriteTo(dir.path() / "links.dat");
  uplinks.WriteTo(dir.path() / "forward.dat");
  // Written a thousand records at a time, so that this process stays small.
  std::FILE* file = std::fopen((dir.path() / "echos.dat").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  for (size_t n = 0; n < kAreas; n += 1000) {
    using namespace echo_record;
    testing::ConfigBytes records(kSize * 1000);
    for (size_t k = 0; k < 1000; ++k) {
      const size_t at = kSize * k;
      records
          .Text(at + kEchoName.offset,
                "A.LONG.ECHO.NAME.OF.FORTY.CHARACTERS." + std::to_string(n + k))
          .Word(at + kNodeCount.offset, 3)
          .Address(at + kSeenBy.offset, "2:250/999.0");
      for (size_t slot = 0; slot < 3; ++slot) {
        records.Address(at + NodeSlot(slot).offset, link_address((n + k + slot) % kLinks));
      }
    }
    ASSERT_EQ(std::fwrite(records.bytes().data(), 1, records.size(), file), records.size());
  }
  ASSERT_EQ(std::fclose(file), 0);
  const std::string in = dir.path().string();
  std::vector<std::vector<std::string> > modes = {
      {"-C", in, "-q", "-"},
      {"-C", in, "-q", "--json"},
      {"-C", in, "-q", "--check"},
      {"-C", in, "-q", "--check", "--json"},
  };
  // Every format, as plux names them when asked for one it does not know.
  RunOptions split;
  split.split_error_output = true;
  const std::string unknown = RunPlux(dir.path(), {"-q", "--export=?"}, split).error;
  const std::string kFormatsAre = "the formats are ";
  const size_t list = unknown.find(kFormatsAre);
  ASSERT_NE(list, std::string::npos) << unknown;
  std::string names = unknown.substr(list + kFormatsAre.size());
  names = names.substr(0, names.find('\n'));
  for (size_t start = 0; start < names.size();) {
    const size_t end = std::min(names.find(", ", start), names.size());
    modes.push_back({"-C", in, "-q", "--export=" + names.substr(start, end - start)});
    start = end + 2;
  }
  ASSERT_GE(modes.size(), 7u) << names;
  std::vector<pid_t> runs;
  for (const std::vector<std::string>& args : modes) runs.push_back(StartPlux(args));
  for (size_t i = 0; i < modes.size(); ++i) {
    std::string shown;
    for (size_t k = 2; k < modes[i].size(); ++k) shown += " " + modes[i][k];
    const long kib = PeakMemoryKibOf(runs[i]);
    EXPECT_GT(kib, 0) << shown;
    EXPECT_LT(kib, 8 * 1024) << "plux" << shown;
  }
#endif
}

// Every limit of the address space, page by page, from one a report
// completes under down to one the program cannot be loaded at: each run that
// starts ends with the message or completes, none dies of a signal (at the
// lowest limits the runtime has no reserve left even for the exception that
// says memory ran out).
TEST(ResourcesTest, AnyAddressSpaceLimitEndsInTheMessageOrACompleteRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reserves far more address space than any such limit";
#endif
  testing::ConfigDir config;
  RunOptions options;
  options.split_error_output = true;
  const auto run_at = [&](size_t limit) {
    options.max_address_space = limit;
    return RunPlux(config.dir.path(), {"-q", "NUL"}, options);
  };
  constexpr size_t kPage = 4096;
  // A limit the run completes under, and below it, halving, one it does not;
  // then the lowest complete one between them, near enough.
  size_t complete = 64 << 20;
  ASSERT_EQ(run_at(complete).exit_code, 0) << "the run needs more than " << complete;
  size_t short_of = complete / 2;
  while (short_of > kPage && run_at(short_of).exit_code == 0) short_of /= 2;
  while (complete - short_of > kPage) {
    const size_t middle = (short_of + complete) / 2 / kPage * kPage;
    (run_at(middle).exit_code == 0 ? complete : short_of) = middle;
  }
  bool ended_short = false;
  for (size_t limit = complete - kPage; limit > 0; limit -= kPage) {
    const testing::RunResult run = run_at(limit);
    if (run.exit_code == 127) break;  // the loader's: plux never ran
    ASSERT_EQ(run.signal_number, 0) << limit << ": " << run.error;
    if (run.exit_code == 0) continue;
    EXPECT_EQ(run.exit_code, 1) << limit;
    EXPECT_EQ(run.error, "plux: Out of string space\n") << limit;
    ended_short = true;
  }
  EXPECT_TRUE(ended_short) << "no limit below a complete run was tried";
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
  testing::WriteFile(dir / "corvane.dat", testing::ConfigDir::kSettings);
  std::filesystem::create_symlink("/dev/full", dir / "console");
  RunOptions options;
  options.append_output_to = "console";  // standard output on /dev/full
  const auto file_run = RunPlux(dir.path(), {"report.txt"}, options);
  EXPECT_EQ(file_run.exit_code, 0) << file_run.output;
  EXPECT_NE(ReadFile(dir / "REPORT.TXT").find("Uplink Configuration\r\n"), std::string::npos);

  const auto screen_run = RunPlux(dir.path(), {"SCRN:"}, options);
  EXPECT_EQ(screen_run.exit_code, 1);
  EXPECT_EQ(screen_run.output, "");  // nowhere to show a message

  // The same where the console is standard error, beside a report on
  // standard output.
  RunOptions error_full;
  error_full.append_error_to = "console";
  const auto standard_output_run = RunPlux(dir.path(), {"-"}, error_full);
  EXPECT_EQ(standard_output_run.exit_code, 0);
  EXPECT_TRUE(standard_output_run.output.ends_with("Uplink Configuration\n"))
      << standard_output_run.output;

  // The help and the version are the output itself: not written, not done,
  // and standard error (here the only output seen) says so.
  for (const char* option : {"--help", "--version"}) {
    const auto run = RunPlux(dir.path(), {option}, options);
    EXPECT_EQ(run.exit_code, 1) << option;
    EXPECT_EQ(run.output, "plux: write error on standard output: No space left on device\n")
        << option;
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
  Options options;
  options.command_tail = "Scrn:";
  int status = -1;
  EXPECT_NO_THROW(
      status = RunPlux(options, console, console_output, DosFileSystem(dir.path().string(), {})));
  EXPECT_EQ(status, 0);
  EXPECT_NE(console_bytes.bytes().find("Uplink Configuration\n"), std::string::npos);
}

}  // namespace
}  // namespace plux
