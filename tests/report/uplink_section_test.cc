#include "report/uplink_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/uplink.h"
#include "support/config_builder.h"
#include "support/report_capture.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using namespace std::string_literals;
using namespace uplink_record;
using testing::ConfigBytes;

std::vector<std::string> Report(const ConfigBytes& uplinks) {
  return testing::SectionLines(ConfigFileId::kUplinks, uplinks);
}

// The order of the lines is the report's, not that of the calls. The 60 characters of the echo
// list are cut to 54, and of the two group bytes the first, 2, gives 'A' + 2 = "C".
TEST(UplinkSectionTest, RecordBlockInLineOrder) {
  ConfigBytes record(kSize);
  record.Address(kUplinkAddress, "2:250/0.0")
      .Address(kOriginAddress, "2:250/123.0")
      .Text(kEchoList, std::string(60, 'E'))
      .Text(kAreafixPassword, std::string(31, 'S'))
      .Text(kGroup, "\x02\x05"s);
  EXPECT_EQ(Report(record), (std::vector<std::string>{
                                "Uplink Configuration",
                                "",
                                "Uplink Address......: 2:250/0.0",
                                "Echo List...........: " + std::string(54, 'E'),
                                "Areafix Password....: " + std::string(31, 'S'),
                                "Group Security......: C",
                                "Origin Address......: 2:250/123.0",
                            }));
}

TEST(UplinkSectionTest, ShortTextsKeepTheRestOfTheirFieldAsStored) {
  ConfigBytes record(kSize);
  record.Text(kEchoList, "C:\\FD\\UPLINK.NA\0junk"s).Text(kAreafixPassword, "PW");
  const auto lines = Report(record);
  // The stored text is 20 bytes with its NUL and "junk", so 34 zero bytes fill the 54 shown: a NUL
  // does not end the text.
  EXPECT_EQ(lines[3], "Echo List...........: C:\\FD\\UPLINK.NA\0junk"s + std::string(34, '\0'));
  EXPECT_EQ(lines[4], "Areafix Password....: PW" + std::string(29, '\0'));

  const auto zero = Report(ConfigBytes(kSize));
  EXPECT_EQ(zero,
            (std::vector<std::string>{"Uplink Configuration", "", "Uplink Address......: 0:0/0.0",
                                      "Echo List...........: " + std::string(54, '\0'),
                                      "Areafix Password....: " + std::string(31, '\0'),
                                      "Group Security......: A", "Origin Address......: 0:0/0.0"}));
}

TEST(UplinkSectionTest, GroupCharacter) {
  const struct {
    unsigned char group;
    // The character is 'A' (65) plus the group: 190 gives 255, the last that fits a byte, and from
    // 191 on nothing is shown.
    std::string shown;
  } cases[] = {{0, "A"}, {25, "Z"}, {26, "["}, {32, "a"}, {190, "\xFF"}, {191, ""}, {255, ""}};
  for (const auto& c : cases) {
    ConfigBytes file(kSize);
    file.Byte(kGroup, c.group).Append(ConfigBytes(kSize).Address(0, "9:9/9.9"));
    const auto lines = Report(file);
    // Two heading lines, five for each record and one between the records make 13, which puts the
    // second address at index 8.
    ASSERT_EQ(lines.size(), 13u) << int(c.group);  // the report goes on after any group
    EXPECT_EQ(lines[5], "Group Security......: " + c.shown) << int(c.group);
    EXPECT_EQ(lines[8], "Uplink Address......: 9:9/9.9");
  }
}

}  // namespace
}  // namespace plux
