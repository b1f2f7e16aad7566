#include "check/link_index.h"

#include <gtest/gtest.h>

#include <vector>

namespace plux {
namespace {

Link LinkAt(const NodeAddress& address, uint64_t record) {
  Link link;
  link.address = address;
  link.record = record;
  return link;
}

// Addresses that differ in any word, negative ones too, are different links;
// the first record of an address is the one the index keeps.
TEST(LinkIndexTest, EveryWordCountsAndTheFirstRecordWins) {
  const std::vector<NodeAddress> addresses = {
      {1, 0, 1, 0},     {0, -32768, 1, 0}, {0, 0, 1, 0},   {-1, 0, 1, 0},
      {0, -1, 1, 0},    {0, 0, -1, 0},     {0, 0, 1, -1},  {-32768, -32768, -32768, -32768},
      {32767, 0, 0, 0}, {0, 0, 0, 32767},  {2, 250, 1, 0}, {2, 250, 0, 1},
  };
  LinkIndex index;
  for (size_t i = 0; i < addresses.size(); ++i) index.OnLink(LinkAt(addresses[i], i + 1));
  index.OnLink(LinkAt(addresses[0], 99));  // given again later
  for (size_t i = 0; i < addresses.size(); ++i) {
    const KnownLink* found = index.Find(AddressKey(addresses[i]));
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(found->record, i + 1) << i;
  }
  EXPECT_EQ(index.Find(AddressKey(NodeAddress{1, -32768, 1, 0})), nullptr);
  EXPECT_TRUE(index.known());
}

}  // namespace
}  // namespace plux
