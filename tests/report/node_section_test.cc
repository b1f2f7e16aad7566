/*
 * Checks the node section in two ways: whole records go through the section report and are
 * compared line by line, while the group flags are also decoded and turned into letters directly.
 * Coded fields are looked up by their first byte, and a code without a name leaves the value
 * empty. The two passwords are printed at their full field width, NUL bytes included, so the
 * expected strings carry that padding.
 */
#include "report/node_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/codes.h"
#include "config/link.h"
#include "support/config_builder.h"
#include "support/report_capture.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using namespace std::string_literals;
using namespace link_record;
using testing::ConfigBytes;

std::vector<std::string> Report(const ConfigBytes& links) {
  return testing::SectionLines(ConfigFileId::kLinks, links);
}

// The 7 letters of AREAFIX and 24 NULs make the field's 31 bytes; the other password fills its 9
// bytes and has no NUL. Flag byte 05 has bits 0 and 2 set, hence the capitals A and C. The second
// bytes of the archive type and the routing flag, 07 and 09, must have no effect.
TEST(NodeSectionTest, RecordBlockInLineOrder) {
  ConfigBytes record(kSize);
  record.Address(kNodeAddress, "2:250/200.0")
      .Address(kOriginAddress, "2:250/123.1")
      .Text(kAreafixPassword, "AREAFIX")
      .Text(kPktPassword, std::string(9, 'P'))
      .Text(kGroupFlags, "\x05\x00\x00\x00"s)
      .Text(kArchiveType, "\x01\x07"s)
      .Text(kRoutingFlag, "\x02\x09"s);
  EXPECT_EQ(Report(record), (std::vector<std::string>{
                                "Node Configuration",
                                "",
                                "Node Address........: 2:250/200.0",
                                "Areafix Password....: AREAFIX" + std::string(24, '\0'),
                                "PKT Password........: PPPPPPPPP",
                                "Archive Type........: ARJ",
                                "Origin Address......: 2:250/123.1",
                                "Routing Flag........: Direct",
                                "Group Security......: AbCdefghijklmnopqrstuvwxyz",
                            }));
}

// Zero is a valid code in both tables, so an empty record still shows an archive type and a
// routing name, and all group letters are small.
TEST(NodeSectionTest, ZeroRecordPrintedInFull) {
  EXPECT_EQ(Report(ConfigBytes(kSize)), (std::vector<std::string>{
                                            "Node Configuration",
                                            "",
                                            "Node Address........: 0:0/0.0",
                                            "Areafix Password....: " + std::string(31, '\0'),
                                            "PKT Password........: " + std::string(9, '\0'),
                                            "Archive Type........: ZIP",
                                            "Origin Address......: 0:0/0.0",
                                            "Routing Flag........: Normal",
                                            "Group Security......: abcdefghijklmnopqrstuvwxyz",
                                        }));
}

// One value drives both fields, although the tables differ in length: 4 still names an archive
// type but no routing. 255 checks that a high byte counts as a large index and not as a negative
// one.
TEST(NodeSectionTest, ArchiveAndRoutingTables) {
  const struct {
    unsigned char value;
    const char* archive;
    const char* routing;
  } cases[] = {{0, "ZIP", "Normal"}, {1, "ARJ", "Hold  "}, {2, "LHA", "Direct"},
               {3, "ARC", "Crash "}, {4, "PAK", ""},       {5, "", ""},
               {255, "", ""}};
  for (const auto& c : cases) {
    ConfigBytes record(kSize);
    record.Byte(kArchiveType, c.value).Byte(kRoutingFlag, c.value);
    const std::vector<std::string> lines = Report(record);
    // Heading, blank line and seven field lines.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], "Archive Type........: "s + c.archive) << int(c.value);
    // The names line up in six columns, as the processor shows them.
    EXPECT_EQ(lines[7], "Routing Flag........: "s + c.routing) << int(c.value);
  }
}

// Letters follow the bits from the lowest of the first byte upwards, a capital meaning set. 80 in
// the first byte is bit 7, H; 80 in the third is 16 + 7 = 23, X; 02 in the fourth is 24 + 1 = 25,
// Z. The top six bits of the fourth byte, FC, have no letter and change nothing. The strings need
// the s suffix, as a plain literal would end at its first NUL.
TEST(NodeSectionTest, GroupLettersFromTheFourFlagBytes) {
  const struct {
    std::string bytes;
    const char* letters;
  } cases[] = {
      {"\x00\x00\x00\x00"s, "abcdefghijklmnopqrstuvwxyz"},
      {"\xFF\xFF\xFF\xFF"s, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"\x01\x00\x00\x00"s, "Abcdefghijklmnopqrstuvwxyz"},
      {"\x80\x00\x00\x00"s, "abcdefgHijklmnopqrstuvwxyz"},
      {"\x00\x00\x00\x02"s, "abcdefghijklmnopqrstuvwxyZ"},
      {"\x00\x00\x00\xFC"s, "abcdefghijklmnopqrstuvwxyz"},
      {"\x00\x01\x80\x01"s, "abcdefghIjklmnopqrstuvwXYz"},
  };
  for (const auto& c : cases) {
    const ConfigBytes record =
        ConfigBytes(link_record::kSize).Text(link_record::kGroupFlags, c.bytes);
    EXPECT_EQ(GroupLetters(DecodeLink(1, record.bytes()).group_flags).view(), c.letters);
  }
}

}  // namespace
}  // namespace plux
