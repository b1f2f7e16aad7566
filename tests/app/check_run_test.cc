#include "app/check_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/link.h"
#include "config/system_record.h"
#include "support/config_builder.h"
#include "support/report_capture.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::ConfigBytes;
using testing::ReadFile;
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
  std::filesystem::create_directory(dir / "MWORK");
  ConfigBytes().WriteTo(dir / "MWORK" / "MCONF.DAT");
  ConfigBytes().WriteTo(dir / "echos.dat");
  ConfigBytes().WriteTo(dir / "forward.dat");
  ConfigBytes(link_record::kSize)
      .Address(link_record::kNodeAddress, "2:250/1.0")
      .Address(link_record::kOriginAddress, "2:250/123.0")
      .WriteTo(dir / "links.dat");
}

// RunCheck's status and what it wrote to its two descriptors.
struct CheckRun {
  int status;
  std::string out;
  std::string err;
};

CheckRun RunCheckIn(const std::filesystem::path& dir, const std::string& out_path) {
  const std::string err_path = (dir / "err.txt").string();
  const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  EXPECT_GE(out_fd, 0);
  EXPECT_GE(err_fd, 0);
  const int status = RunCheck(testing::FilesIn(dir), out_fd, err_fd);
  close(out_fd);
  close(err_fd);
  const std::string out = out_path == "/dev/full" ? "" : ReadFile(out_path);
  const std::string err = ReadFile(err_path);
  std::filesystem::remove(err_path);
  return CheckRun{status, out, err};
}

TEST(CheckRunTest, WarningsAloneExitZero) {
  TestDir dir;
  WriteWarningsOnly(dir.path());
  TestDir out;
  const CheckRun run = RunCheckIn(dir.path(), (out / "out.txt").string());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "links.dat:1: warning: link 2:250/1.0 has no Areafix password [no-areafix-password]\n"
            "links.dat:1: warning: link 2:250/1.0 has no PKT password [no-pkt-password]\n");
  EXPECT_EQ(run.err, "0 errors, 2 warnings\n");
}

TEST(CheckRunTest, AnErrorExitsOne) {
  TestDir dir;
  WriteWarningsOnly(dir.path());
  ConfigBytes(1).WriteTo(dir / "forward.dat");
  TestDir out;
  const CheckRun run = RunCheckIn(dir.path(), (out / "out.txt").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("forward.dat:1: error: ends in a partial record of 1 bytes"),
            std::string::npos);
  EXPECT_EQ(run.err, "1 error, 2 warnings\n");
}

TEST(CheckRunTest, FailingOutputIsAFatalErrorWithStatusTwo) {
  TestDir dir;
  WriteWarningsOnly(dir.path());
  const CheckRun run = RunCheckIn(dir.path(), "/dev/full");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.err.starts_with("Disk full in module PLXREP")) << run.err;
  EXPECT_TRUE(run.err.ends_with("\n"));
  EXPECT_EQ(run.err.find("warnings"), std::string::npos);
}

}  // namespace
}  // namespace plux
