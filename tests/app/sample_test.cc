// The sample configuration in examples/: its generator reproduces it, and its
// report and its JSON document are byte for byte the committed expected ones,
// read line by line when they were made.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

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

}  // namespace
}  // namespace plux
