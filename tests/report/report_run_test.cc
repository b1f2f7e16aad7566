/*
 * Runs the three record-based sections over zero-filled files of chosen lengths and counts the
 * lines, which shows how many records were taken from each file.
 */
#include "report/report_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/config_builder.h"
#include "support/report_capture.h"

namespace plux {
namespace {

using testing::ConfigBytes;

// A file of records gives its heading and one block per complete record; a
// partial record at the end, or a file too short for one, gives nothing.
TEST(ReportRunTest, RecordSectionsFollowTheFileLength) {
  // Each record adds a blank line and its fields to the heading: 7 lines for echo areas, 8 for
  // links, 6 for uplinks. Two echo records and 975 spare bytes thus give 1 + 2 * 7 = 15. The sizes
  // lie just below, on and between multiples of the record lengths 976, 64 and 130.
  const struct {
    ConfigFileId file;
    size_t size;
    size_t lines;
    const char* heading;
  } cases[] = {
      {ConfigFileId::kEchoAreas, 0, 1, "Echo Configuration"},
      {ConfigFileId::kEchoAreas, 975, 1, "Echo Configuration"},
      {ConfigFileId::kEchoAreas, 976, 8, "Echo Configuration"},
      {ConfigFileId::kEchoAreas, 2 * 976 + 975, 15, "Echo Configuration"},
      {ConfigFileId::kLinks, 0, 1, "Node Configuration"},
      {ConfigFileId::kLinks, 63, 1, "Node Configuration"},
      {ConfigFileId::kLinks, 64, 9, "Node Configuration"},
      {ConfigFileId::kLinks, 100, 9, "Node Configuration"},
      {ConfigFileId::kLinks, 128, 17, "Node Configuration"},
      {ConfigFileId::kLinks, 192, 25, "Node Configuration"},
      {ConfigFileId::kUplinks, 0, 1, "Uplink Configuration"},
      {ConfigFileId::kUplinks, 129, 1, "Uplink Configuration"},
      {ConfigFileId::kUplinks, 130, 7, "Uplink Configuration"},
      {ConfigFileId::kUplinks, 200, 7, "Uplink Configuration"},
      {ConfigFileId::kUplinks, 260, 13, "Uplink Configuration"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = testing::SectionLines(c.file, ConfigBytes(c.size));
    // Must stop the test on a mismatch, since front() on an empty result would be undefined.
    ASSERT_EQ(lines.size(), c.lines) << c.heading << " " << c.size;
    EXPECT_EQ(lines.front(), c.heading) << c.size;
  }
}

}  // namespace
}  // namespace plux
