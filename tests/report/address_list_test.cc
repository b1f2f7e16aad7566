#include "report/address_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/report_capture.h"

namespace plux {
namespace {

const std::string kLabel = "AKAs................: ";
const std::string kIndent(22, ' ');

NodeAddress Address(int16_t zone, int16_t net, int16_t node, int16_t point) {
  return NodeAddress{zone, net, node, point};
}

std::vector<std::string> ListLines(const std::vector<NodeAddress>& entries) {
  return testing::LinesOnBothChannels(
      [&](ReportTarget& report) { AddressList(report, kLabel, entries); });
}

TEST(AddressListTest, UnsetEntriesAreLeftOut) {
  std::vector<NodeAddress> entries(25);
  EXPECT_EQ(ListLines(entries), std::vector<std::string>{kLabel});
  EXPECT_EQ(ListLines({}), std::vector<std::string>{kLabel});

  entries[0] = Address(2, 250, 123, 0);
  entries[24] = Address(2, 250, 124, 0);
  entries[12] = Address(0, 0, 0, 1);  // only the point set: not unset
  EXPECT_EQ(ListLines(entries),
            std::vector<std::string>{kLabel + "2:250/123.0 0:0/0.1 2:250/124.0 "});
}

TEST(AddressListTest, WrapsWhenTheWidthPasses45) {
  std::vector<NodeAddress> ten;
  for (int16_t node = 100; node < 110; ++node) ten.push_back(Address(2, 250, node, 0));
  const auto lines = ListLines(ten);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], kLabel + "2:250/100.0 2:250/101.0 2:250/102.0 2:250/103.0 ");
  EXPECT_EQ(lines[1], kIndent + "2:250/104.0 2:250/105.0 2:250/106.0 2:250/107.0 2:250/108.0 ");
  EXPECT_EQ(lines[2], kIndent + "2:250/109.0 ");
  EXPECT_EQ(lines[0].size(), 70u);
  EXPECT_EQ(lines[1].size(), 82u);
  EXPECT_EQ(lines[2].size(), 34u);

  // The screen's fit test moves the address that does not fit on the row to
  // the next one, where the wrap then only tabs.
  testing::CapturedScreen screen;
  AddressList(screen.target(), kLabel, ten);
  EXPECT_EQ(screen.text(), lines[0] + "\n" + lines[1].substr(0, 70) + "\n" + "2:250/108.0 " +
                               std::string(10, ' ') + "2:250/109.0 \n");
}

TEST(AddressListTest, ExactlyFortyFiveStaysOnTheLine) {
  std::vector<NodeAddress> entries(3, Address(2, 250, 1000, 1000));  // 15 characters each
  EXPECT_EQ(ListLines(entries).size(), 1u);
  entries.push_back(Address(1, 1, 1, 1));
  const auto lines = ListLines(entries);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], kIndent + "1:1/1.1 ");
}

TEST(AddressListTest, EachListStartsAfresh) {
  // The first list ends with its width at 44: one more address would wrap.
  const std::vector<NodeAddress> first(4, Address(2, 250, 100, 0));
  const std::vector<NodeAddress> second(4, Address(2, 250, 1, 0));
  const auto lines = testing::LinesOnBothChannels([&](ReportTarget& report) {
    AddressList(report, kLabel, first);
    AddressList(report, kLabel, second);
  });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], kLabel + "2:250/1.0 2:250/1.0 2:250/1.0 2:250/1.0 ");
}

TEST(AddressListTest, WrapTabsFromTheColumnReached) {
  // 19 and 27 characters: the second address wraps. After a short label the
  // column is not yet past 22, so the wrap only tabs, on the same line.
  const std::vector<NodeAddress> entries = {Address(12, 2500, 12345, 12345),
                                            Address(-32768, -32768, -32768, -32768)};
  const std::string first = "12:2500/12345.12345 ";
  const std::string second = "-32768:-32768/-32768.-32768 ";
  struct Case {
    std::string label;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {first + "  " + second}},
      // Control bytes take no column: at column 22 the tab adds nothing.
      {"\x01\x02"
       "AB",
       {"\x01\x02"
        "AB" +
        first + second}},
      {"ABC", {"ABC" + first, kIndent + second}},
  };
  // The byte stream's column (the screen shows control bytes as glyphs).
  for (const Case& c : cases) {
    testing::CapturedReport report;
    AddressList(report.target(), c.label, entries);
    EXPECT_EQ(report.lines(), c.lines) << "label of " << c.label.size();
  }
}

TEST(AddressListTest, ListsCrossingAnOutputBlockComeOutWhole) {
  // Filler of every length around the output block size puts each part of
  // the list, and each wrap, on the boundary once.
  std::vector<NodeAddress> ten;
  for (int16_t node = 100; node < 110; ++node) ten.push_back(Address(2, 250, node, 0));
  const std::string expected = kLabel + "2:250/100.0 2:250/101.0 2:250/102.0 2:250/103.0 \r\n" +
                               kIndent +
                               "2:250/104.0 2:250/105.0 2:250/106.0 2:250/107.0 2:250/108.0 \r\n" +
                               kIndent + "2:250/109.0 \r\n";
  constexpr size_t kBlock = BufferedWriter::kBlockSize;
  for (size_t filler = kBlock - expected.size() - 2; filler <= kBlock; ++filler) {
    testing::CapturedReport report;
    report.target().Write(std::string(filler, 'x'));
    report.target().EndLine();
    AddressList(report.target(), kLabel, ten);
    const std::string bytes = report.bytes();
    ASSERT_EQ(bytes.substr(filler + 2), expected) << filler;
  }
}

}  // namespace
}  // namespace plux
