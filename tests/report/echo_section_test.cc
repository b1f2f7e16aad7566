#include "report/echo_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/echo_area.h"
#include "report/address_list.h"
#include "support/config_builder.h"
#include "support/report_capture.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using namespace std::string_literals;
using namespace echo_record;
using testing::ConfigBytes;

// The default for names is a temporary that lives until the call returns, so passing its address
// on is valid for the length of the report.
std::vector<std::string> Report(const ConfigBytes& echos, const ConferenceNames& names = {}) {
  return testing::SectionLines(ConfigFileId::kEchoAreas, echos, &names);
}

// One echo record with the given node slots set.
ConfigBytes Echo(int conference, int node_count, const std::vector<std::string>& nodes = {}) {
  // Fields that are not set stay zero, which the report shows as empty texts, group A and the
  // address 0:0/0.0.
  ConfigBytes record(kSize);
  record.Word(kConference, conference).Word(kNodeCount, node_count);
  for (size_t k = 0; k < nodes.size(); ++k) {
    // An empty string leaves its slot unset, which lets a test put a gap between used slots.
    if (!nodes[k].empty()) record.Address(NodeSlot(k), nodes[k]);
  }
  return record;
}

// The count of 3 covers slots 0 to 2: the gap in slot 1 is skipped without ending the list, and
// 2:250/4.0 in slot 3 is not read although it is set.
TEST(EchoSectionTest, RecordBlockInLineOrder) {
  ConferenceNames names;
  names.Set(12, "Fidonet Sysops");
  ConfigBytes record = Echo(12, 3, {"2:250/1.0", "", "2:250/3.0", "2:250/4.0"});
  record.Byte(kGroup, 3)
      .Byte(kGroup.offset + 1, 9)  // ignored
      .Text(kEchoName, "FIDO_SYSOP")
      .Text(kOriginLine, "The Lighthouse BBS")
      .Address(kSeenBy, "2:250/123.0");
  // The 100 bytes after the second record are too few for a third, so they must add no block.
  ConfigBytes file = ConfigBytes(record).Append(Echo(0, 0)).Resize(kSize * 2 + 100);
  EXPECT_EQ(Report(file, names), (std::vector<std::string>{
                                     "Echo Configuration",
                                     "",
                                     "Echo Name...........: FIDO_SYSOP",
                                     "Conference Number...: 12 - Fidonet Sysops",
                                     "Group Security......: D",
                                     "Origin Line.........: The Lighthouse BBS",
                                     "SeenBy Address......: 2:250/123.0",
                                     "Nodes...............: 2:250/1.0 2:250/3.0 ",
                                     "",
                                     "Echo Name...........: ",
                                     "Conference Number...: 0 - ",
                                     "Group Security......: A",
                                     "Origin Line.........: ",
                                     "SeenBy Address......: 0:0/0.0",
                                     "Nodes...............: ",
                                 }));
}

// The group letter is the character 65 + value: 25 gives 90, Z, and 190 gives 255, the last value
// a byte can hold. The conference number is signed, and one without a name keeps the dash with
// nothing after it. A name of 41 characters is not cut.
TEST(EchoSectionTest, ConferenceNumbersAndGroups) {
  ConferenceNames names;
  names.Set(12, std::string(41, 'N'));
  const struct {
    int conference;
    unsigned char group;
    std::string conference_line;
    std::string group_line;
  } cases[] = {
      {12, 0, "12 - " + std::string(41, 'N'), "A"},
      {13, 25, "13 - ", "Z"},
      {-1, 26, "-1 - ", "["},
      {-32768, 32, "-32768 - ", "a"},
      {10000, 190, "10000 - ", "\xFF"},
      {32767, 191, "32767 - ", ""},  // no character for 65 + 191: nothing shown
      {1, 255, "1 - ", ""},
  };
  for (const auto& c : cases) {
    const auto lines = Report(ConfigBytes(Echo(c.conference, 0)).Byte(kGroup, c.group), names);
    // Heading, blank line and six field lines; the check also guards the indexing below.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], "Conference Number...: " + c.conference_line);
    EXPECT_EQ(lines[4], "Group Security......: " + c.group_line) << int(c.group);
  }
}

TEST(EchoSectionTest, TextsCutTo54) {
  ConfigBytes record = Echo(0, 0);
  record.Text(kEchoName, std::string(60, 'e')).Text(kOriginLine, std::string(81, 'o'));
  const auto lines = Report(record);
  EXPECT_EQ(lines[2], "Echo Name...........: " + std::string(54, 'e'));
  EXPECT_EQ(lines[5], "Origin Line.........: " + std::string(54, 'o'));
}

TEST(EchoSectionTest, NodeCountSelectsTheSlotsRead) {
  std::vector<std::string> hundred;
  for (int k = 1; k <= 100; ++k) hundred.push_back("1:1/" + std::to_string(k) + ".0");
  // The expected text comes from AddressList itself, so this test depends on which slots are read
  // and not on where the list wraps. The cases below drop its final CR LF, since the lines are
  // joined without one at the end.
  const std::string all_hundred = [&] {
    testing::CapturedReport report;
    std::vector<NodeAddress> entries;
    for (int16_t k = 1; k <= 100; ++k) entries.push_back(NodeAddress{1, 1, k, 0});
    AddressList(report.target(), "Nodes...............: ", entries);
    return report.bytes();
  }();
  const struct {
    int count;
    std::string nodes;  // the Nodes lines joined by CR LF
  } cases[] = {
      {0, "Nodes...............: "},
      {-1, "Nodes...............: "},
      {3, "Nodes...............: 1:1/1.0 1:1/2.0 1:1/3.0 "},
      {100, all_hundred.substr(0, all_hundred.size() - 2)},
      {101, all_hundred.substr(0, all_hundred.size() - 2)},  // no further than the record
      {32767, all_hundred.substr(0, all_hundred.size() - 2)},
  };
  for (const auto& c : cases) {
    // A following record whose first 8 bytes would form an address.
    ConfigBytes file = Echo(0, c.count, hundred);
    file.Append(Echo(7, 7).Text(kEchoName, "NEXT"));
    const auto lines = Report(file);
    std::string nodes;
    size_t i = 7;
    // Gathers the wrapped node lines up to the blank line that opens the next record's block.
    for (; i < lines.size() && lines[i] != ""; ++i)
      nodes += (nodes.empty() ? "" : "\r\n") + lines[i];
    EXPECT_EQ(nodes, c.nodes) << c.count;
    ASSERT_LT(i + 2, lines.size());
    // Whatever the count says, the next record must still be read from its own start.
    EXPECT_EQ(lines[i + 1], "Echo Name...........: NEXT") << c.count;
  }
}

}  // namespace
}  // namespace plux
