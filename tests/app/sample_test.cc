// The sample configuration in examples/: its generator reproduces it, and its
// report, its check, its JSON document and its exports are byte for byte the
// committed expected ones, read line by line when they were made.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_plux.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::ReadFile;
using testing::TestDir;

const std::filesystem::path kSample =
    std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample";
const std::filesystem::path kExpectedReport =
    std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample-report.txt";
const std::filesystem::path kExpectedCheck =
    std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample-check.txt";
const std::filesystem::path kExpectedDocument =
    std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample.json";

TEST(SampleTest, GeneratorWritesTheCommittedSample) {
  TestDir dir;
  const std::string command = std::string(PLUX_MAKE_SAMPLE) + " " + dir.path().string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(testing::Snapshot(dir.path()), testing::Snapshot(kSample));
}

TEST(SampleTest, ReportMatchesTheExpectedReportAndChangesNothing) {
  TestDir dir;
  std::filesystem::copy(kSample, dir.path(), std::filesystem::copy_options::recursive);
  const auto before = testing::Snapshot(dir.path());
  const auto result = testing::RunPlux(dir.path(), {"report.txt"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, "\nWorking...\n");
  EXPECT_EQ(ReadFile(dir / "REPORT.TXT"), ReadFile(kExpectedReport));
  std::filesystem::remove(dir / "REPORT.TXT");
  EXPECT_EQ(testing::Snapshot(dir.path()), before);
}

// What the sample holds for the report's sake (drive C: paths, areas linked
// to nodes that have no link record) is what its check finds, and no more.
TEST(SampleTest, CheckMatchesTheExpectedFindingsAndChangesNothing) {
  TestDir dir;
  std::filesystem::copy(kSample, dir.path(), std::filesystem::copy_options::recursive);
  const auto before = testing::Snapshot(dir.path());
  testing::RunOptions options;
  options.split_error_output = true;
  const auto result = testing::RunPlux(dir.path(), {"--check"}, options);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output, ReadFile(kExpectedCheck));
  EXPECT_EQ(result.error, "25 errors, 5 warnings\n");
  EXPECT_EQ(testing::Snapshot(dir.path()), before);
}

TEST(SampleTest, JsonDocumentMatchesTheExpectedDocumentAndChangesNothing) {
  TestDir dir;
  std::filesystem::copy(kSample, dir.path(), std::filesystem::copy_options::recursive);
  const auto before = testing::Snapshot(dir.path());
  testing::RunOptions options;
  options.split_error_output = true;
  options.environment = {{"PLUX_DRIVE_C", ""}};  // drive C: unmapped, whatever the caller's
  const auto result = testing::RunPlux(dir.path(), {"--json"}, options);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, ReadFile(kExpectedDocument));
  EXPECT_EQ(result.error, "\nWorking...\n");
  EXPECT_EQ(testing::Snapshot(dir.path()), before);
}

// The sample's exports as a sysop makes them: the configuration in
// /srv/corvane, drive C: in /srv/dos/c with the directories its Path section
// names and the first uplink's echo list, the second's missing. The run
// happens below a test directory, which the output names as /srv.
struct ExportCase {
  std::string_view format;
  std::string_view expected;  // in examples/
};

TEST(SampleTest, ExportsMatchTheExpectedExports) {
  const std::vector<ExportCase> cases = {{"binkd", "sample-binkd.cfg"},
                                         {"crashmail", "sample-crashmail.prefs"},
                                         {"areas.bbs", "sample-areas.bbs"},
                                         {"fidoconfig", "sample-fidoconfig"}};
  TestDir dir;
  const std::filesystem::path corvane = dir / "corvane";
  const std::filesystem::path drive_c = dir / "dos" / "c";
  std::filesystem::copy(kSample, corvane, std::filesystem::copy_options::recursive);
  for (const char* directory : {"FD/MAIL", "FD/INBOUND", "FD/OUTBOUND", "CORVANE/BAD"}) {
    std::filesystem::create_directories(drive_c / directory);
  }
  testing::WriteFile(drive_c / "CORVANE" / "NET250.NA", "NET250.GENERAL\nNET250.SYSOP\n");
  const auto before = testing::Snapshot(corvane);
  for (const ExportCase& c : cases) {
    SCOPED_TRACE(std::string(c.format));
    testing::RunOptions options;
    options.split_error_output = true;
    options.environment = {{"PLUX_DRIVE_C", drive_c.string()}};
    const auto result =
        testing::RunPlux(corvane, {"-q", "--export=" + std::string(c.format)}, options);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.error, "");
    std::string output = result.output;
    const std::string root = dir.path().string();
    for (size_t at = output.find(root); at != std::string::npos; at = output.find(root, at)) {
      output.replace(at, root.size(), "/srv");
    }
    EXPECT_EQ(output, ReadFile(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" /
                               std::string(c.expected)));
  }
  EXPECT_EQ(testing::Snapshot(corvane), before);
}

}  // namespace
}  // namespace plux
