/*
 * Prints address lists into a captured report and compares the finished lines, trailing blanks
 * included. The expected breaks follow from a running width that adds up the addresses without the
 * blank after each. It goes back to zero at a break and does not count the address that opens the
 * new line.
 */
#include "records/address_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/report_capture.h"

namespace plux {
namespace {

const std::string kLabel = "AKAs................: ";
// As wide as the 22-character label, so that continued addresses line up under the first one.
const std::string kIndent(22, ' ');

NodeAddress Address(int16_t zone, int16_t net, int16_t node, int16_t point) {
  return NodeAddress{zone, net, node, point};
}

std::vector<std::string> ListLines(const std::vector<NodeAddress>& entries) {
  testing::CapturedReport report;
  AddressList(report.target(), kLabel, entries);
  return report.lines();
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

// Each address has 11 characters: four make 44 and a fifth would make 55, so 104 wraps. It is not
// counted on its new line, where 105 to 108 make 44 again; that line therefore holds five.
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
}

// Three times 15 is 45, which is not past the limit; the 7 characters of 1:1/1.1 would make 52.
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
  testing::CapturedReport report;
  AddressList(report.target(), kLabel, first);
  AddressList(report.target(), kLabel, second);
  // Had the 44 been carried over, the first 9-character address of the second list would make 53
  // and wrap, giving a third line.
  const auto lines = report.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], kLabel + "2:250/1.0 2:250/1.0 2:250/1.0 2:250/1.0 ");
}

}  // namespace
}  // namespace plux
