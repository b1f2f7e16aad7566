#include "app/check_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "config/link.h"
#include "config/system_record.h"
#include "support/config_builder.h"
#include "support/faulty_io.h"
#include "support/in_process_run.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::ConfigBytes;
using testing::TestDir;

// A configuration whose one link has no passwords: two warnings, no error.
void WriteWarningsOnly(const std::filesystem::path& dir) {
  using namespace system_record;
  ConfigBytes(kBytesRead)
      .Text(kNetMailDirectory, ".\\")
      .Text(kInEchoDirectory, ".\\")
      .Text(kOutEchoDirectory, ".\\")
      .Text(kBadEchoDirectory, "MWORK")
      .Address(kMainAddress, "2:250/123.0")
      .WriteTo(dir / "corvane.dat");
  // The directory must exist before MCONF.DAT is written into it; it is also the BadEcho directory
  // named above.
  std::filesystem::create_directory(dir / "MWORK");
  ConfigBytes().WriteTo(dir / "MWORK" / "MCONF.DAT");
  ConfigBytes().WriteTo(dir / "echos.dat");
  ConfigBytes().WriteTo(dir / "forward.dat");
  // Both password fields are left unset on purpose: they cause the two warnings the tests count.
  ConfigBytes(link_record::kSize)
      .Address(link_record::kNodeAddress, "2:250/1.0")
      .Address(link_record::kOriginAddress, "2:250/123.0")
      .WriteTo(dir / "links.dat");
}

// The check run in-process: its status, the findings on standard output
// and what it said on standard error (the console's other stream).
struct CheckRun {
  int status;
  std::string out;
  std::string err;
};

CheckRun RunCheckIn(const std::filesystem::path& dir, Io& io = SystemIo(),
                    Options options = Options()) {
  options.check = true;
  const testing::InProcessResult run = testing::RunInProcess(dir, io, options);
  return CheckRun{run.status, run.standard_output, run.console};
}

TEST(CheckRunTest, WarningsAloneExitZero) {
  TestDir dir;
  WriteWarningsOnly(dir.path());
  const CheckRun run = RunCheckIn(dir.path());
  EXPECT_EQ(run.status, 0);
  // The whole text is compared, so the order of the findings and the names in brackets are pinned
  // too.
  EXPECT_EQ(run.out,
            "links.dat:1: warning: link 2:250/1.0 has no Areafix password [no-areafix-password]\n"
            "links.dat:1: warning: link 2:250/1.0 has no PKT password [no-pkt-password]\n");
  EXPECT_EQ(run.err, "0 errors, 2 warnings\n");
}

TEST(CheckRunTest, AnErrorExitsOne) {
  TestDir dir;
  WriteWarningsOnly(dir.path());
  // Replaces the empty file with a single byte, far short of the 130 of an uplink record, so it
  // counts as a partial record.
  ConfigBytes(1).WriteTo(dir / "forward.dat");
  const CheckRun run = RunCheckIn(dir.path());
  EXPECT_EQ(run.status, 1);
  // A search, not a comparison, because the two warnings of the base configuration are in the same
  // output.
  EXPECT_NE(run.out.find("forward.dat:1: error: ends in a partial record of 1 bytes"),
            std::string::npos);
  EXPECT_EQ(run.err, "1 error, 2 warnings\n");
}

// For cron: a quiet check that finds nothing says nothing, so that no mail
// is sent; what it finds, and a finding set aside, still counts.
TEST(CheckRunTest, QuietCleanCheckSaysNothing) {
  struct QuietCase {
    const char* what;
    bool passwords;                    // the link has both passwords: clean
    std::vector<std::string> ignored;  // checks set aside
    bool quiet;
    std::string err;
  };
  const QuietCase cases[] = {
      {"clean, quiet", true, {}, true, ""},
      {"clean, not quiet", true, {}, false, "0 errors, 0 warnings\n"},
      {"all set aside, quiet", false, {"no-areafix-password", "no-pkt-password"}, true, ""},
      {"warnings, quiet", false, {}, true, "0 errors, 2 warnings\n"},
      {"one set aside, quiet",
       false,
       {"no-pkt-password"},
       true,
       "0 errors, 1 warning, 1 ignored\n"},
  };
  for (const QuietCase& c : cases) {
    TestDir dir;
    WriteWarningsOnly(dir.path());
    if (c.passwords) {
      ConfigBytes(link_record::kSize)
          .Address(link_record::kNodeAddress, "2:250/1.0")
          .Address(link_record::kOriginAddress, "2:250/123.0")
          .Text(link_record::kAreafixPassword, "FIX")
          .Text(link_record::kPktPassword, "PKT")
          .WriteTo(dir / "links.dat");
    }
    Options options;
    options.quiet = c.quiet;
    options.ignored_checks = c.ignored;
    const CheckRun run = RunCheckIn(dir.path(), SystemIo(), options);
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(run.out.empty(), c.passwords || c.ignored.size() == 2) << c.what;
  }
}

TEST(CheckRunTest, FailingOutputIsAFatalErrorWithStatusTwo) {
  TestDir dir;
  WriteWarningsOnly(dir.path());
  testing::FaultyIo full(1, ENOSPC, testing::FaultyIo::Counted::kWrites);
  const CheckRun run = RunCheckIn(dir.path(), full);
  EXPECT_EQ(run.status, 2);
  // Only the start is compared, since the rest of a fatal message holds an address that is not
  // pinned.
  EXPECT_TRUE(run.err.starts_with("Disk full in module PLXREP")) << run.err;
  EXPECT_TRUE(run.err.ends_with("\n"));
  // The summary line must be absent: a run that could not deliver its findings gives no count of
  // them.
  EXPECT_EQ(run.err.find("warnings"), std::string::npos);
}

}  // namespace
}  // namespace plux
